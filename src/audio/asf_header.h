#pragma once

namespace ondrill {

class FileBytes;

// Whether the ASF header at the start of a file (WMA) holds together: the
// header lies within the file, each of its objects and each object of its
// header extension within the header, and no object counts more records than
// its size can hold. TagLib reads such records one after another past the
// end of their object, so a tiny damaged file could keep it busy for a large
// share of a second and tens of megabytes; every file an encoder writes holds
// together. A file that does not start with an ASF header passes: that is
// not for this check to judge. Never throws.
bool AsfHeaderHoldsTogether(FileBytes& bytes) noexcept;

}  // namespace ondrill
