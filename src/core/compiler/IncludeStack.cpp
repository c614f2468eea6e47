#include "core/compiler/IncludeStack.h"

namespace kel {

void IncludeStack::Reset(const QString& topLevelFile) {
    CloseIncludeFiles();
    for (IncludeLevel& level : levels_) level = IncludeLevel{};
    IncludedFiles.clear();
    depth_ = 0;
    levels_[0].fileName = topLevelFile;
}

void IncludeStack::Push(const QString& name, const QString& spelling) {
    IncludedFiles << name;
    if (depth_ < kLevels - 1) ++depth_;
    // The deepest level falls off (with at most 100 includes in a run the
    // stack never gets that deep); its file closes with its last handle.
    for (int i = kLevels - 1; i >= 2; --i)
        levels_[static_cast<size_t>(i)] = levels_[static_cast<size_t>(i - 1)];
    levels_[1] = levels_[0];
    levels_[1].resumePosition = levels_[0].handle ? levels_[0].handle->Position() : 0;
    levels_[0] = IncludeLevel{};
    levels_[0].fileName = name;
    levels_[0].spelling = spelling;
}

void IncludeStack::Pop() {
    if (depth_ > 0) --depth_;
    if (levels_[0].handle) levels_[0].handle->Close();
    levels_[0] = levels_[1];
    if (levels_[0].handle) levels_[0].handle->Seek(levels_[1].resumePosition);
    for (int i = 1; i < kLevels - 1; ++i)
        levels_[static_cast<size_t>(i)] = levels_[static_cast<size_t>(i + 1)];
}

void IncludeStack::Restore(const QList<IncludeLevel>& levels, const QStringList& included) {
    CloseIncludeFiles();
    for (IncludeLevel& level : levels_) level = IncludeLevel{};
    const int count = std::min<int>(static_cast<int>(levels.size()), kLevels);
    for (int i = 0; i < count; ++i) levels_[static_cast<size_t>(i)] = levels.at(i);
    depth_ = std::max(0, count - 1);
    IncludedFiles = included;
}

void IncludeStack::CloseIncludeFiles() {
    // Every level is closed, not only those up to the count: closing is
    // harmless and no file is left open whatever the run did.
    for (IncludeLevel& level : levels_) {
        if (level.handle) level.handle->Close();
    }
}

IncludeStack& RunIncludes(RunState& run) {
    if (!run.Includes) run.Includes = std::make_shared<IncludeStack>();
    return *run.Includes;
}

}  // namespace kel
