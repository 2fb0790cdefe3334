// Replacing a file whole: the bytes go to a temporary file in the same folder,
// which is then renamed over the target, so a failed or interrupted write
// leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace atomicfile {

struct Result {
    enum class Kind { Ok, CreateFailed, WriteFailed };
    Kind kind = Kind::Ok;
    int error = 0; // errno of the failure
    bool ok() const { return kind == Kind::Ok; }
};

// Creation fails, with nothing written, when the folder does not exist or may
// not be written, the name is empty or names a folder, or an existing target is
// read-only (its owner may not write) or not a regular file.
Result Replace(const std::string& path, std::string_view bytes);

} // namespace atomicfile
