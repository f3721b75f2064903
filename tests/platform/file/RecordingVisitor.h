#pragma once
// A file finder visitor for tests that records what the walk shows it.

#include <functional>
#include <string>
#include <vector>

#include "platform/failure/LastError.h"
#include "platform/file/FileFinder.h"

namespace file_tests {

// Records every visit as "directory|name" (a failed step as "directory|!error")
// and answers what answer says.
struct RecordingVisitor : platform::file::FileFinderVisitor {
    std::function<int(const platform::file::FindRecord&, bool failed)> answer = [](const platform::file::FindRecord&,
                                                                                   bool) { return GO_ON; };
    std::vector<std::string> visits;
    std::vector<bool> afterFirst;

    int visit(const platform::file::FindRecord& entry, bool after, bool failed, const std::string& directory) override {
        visits.push_back(directory + "|" + (failed ? "!" + std::to_string(platform::getLastError()) : entry.fileName));
        afterFirst.push_back(after);
        return answer(entry, failed);
    }
    std::vector<std::string> named() const {  // without the "." and ".." entries
        std::vector<std::string> result;
        for (const auto& v : visits)
            if (v.substr(v.find('|')) != "|." && v.substr(v.find('|')) != "|..") result.push_back(v);
        return result;
    }
};

}  // namespace file_tests
