#include "platform/file/LeftoverTemporaries.h"

#include <vector>

#include "platform/failure/Exception.h"
#include "platform/file/FileReplacement.h"

namespace platform::file {

namespace {

// The names of the folder's leftover temporaries, collected before any is removed
// so that the listing is not changed under the walk.
class LeftoverCollector : public FileFinderVisitor {
public:
    explicit LeftoverCollector(const std::function<bool(const std::string&)>& isOurs) : _isOurs(isOurs) {}

    int visit(const FindRecord& entry, bool, bool failed, const std::string&) override {
        if (failed || entry.isDirectory()) return GO_ON;
        const std::string replaced = replacedNameOf(entry.fileName);
        if (!replaced.empty() && _isOurs(replaced)) names.push_back(entry.fileName);
        return GO_ON;
    }

    std::vector<std::string> names;

private:
    const std::function<bool(const std::string&)>& _isOurs;
};

}  // namespace

int removeLeftoverTemporaries(FileFinder& finder, FileRemover& remover, const std::string& folder,
                              const std::function<bool(const std::string& replacedName)>& isOurs) {
    LeftoverCollector collector(isOurs);
    try {
        finder.find(folder, false, collector);
    } catch (const exceptions::Exception&) {
        return 0;
    }
    int removed = 0;
    for (const std::string& name : collector.names) {
        try {
            remover.removeFile(folder + "\\" + name);
            ++removed;
        } catch (const exceptions::Exception&) {
            // Still unread by anyone; the next start tries again.
        }
    }
    return removed;
}

}  // namespace platform::file
