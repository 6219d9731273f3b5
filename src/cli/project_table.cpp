#include "cli/project_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/format.h"
#include "common/strings.h"
#include "common/text_safety.h"

namespace tobrine::cli {
namespace {

// The heading's words, which the list's heading text separates by runs of blanks.
std::vector<std::string> headingWords() {
    const std::string heading(common::text(common::StringId::ListHeadingInterface));
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < heading.size()) {
        const std::size_t end = heading.find("  ", at);
        words.push_back(heading.substr(at, end - at));
        if (end == std::string::npos) break;
        at = heading.find_first_not_of(' ', end);
    }
    return words;
}

}  // namespace

std::string projectTable(const projects::ProjectList& list) {
    const auto words = headingWords();  // Project, Target, Interface, Size, File list
    if (words.size() != 5) return {};
    std::vector<std::array<std::string, 5>> rows;
    std::vector<std::string> descriptions;
    for (const auto& record : list.records()) {
        const auto c = projects::listColumns(record, list.geometry().sectorMask);
        // Texts from the file are printed with their control characters escaped.
        rows.push_back({std::to_string(c.number), c.family, common::escapeControls(c.device),
                        common::format("%d KiB", c.kib), common::escapeControls(c.fileList)});
        descriptions.push_back(common::escapeControls(record.description.shown()));
    }
    std::array<int, 5> width{};
    for (std::size_t i = 0; i < 5; ++i) {
        width[i] = static_cast<int>(words[i].size());
        for (const auto& row : rows) width[i] = std::max(width[i], static_cast<int>(row[i].size()));
    }
    // Numbers and sizes line up on the right, texts on the left.
    const auto line = [&](const std::array<std::string, 5>& cells) {
        return common::format("%*s  %-*s  %-*s  %*s  %s", width[0], cells[0].c_str(), width[1],
                              cells[1].c_str(), width[2], cells[2].c_str(), width[3],
                              cells[3].c_str(), cells[4].c_str());
    };
    std::string table = line({words[0], words[1], words[2], words[3], words[4]}) + "\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        table += line(rows[r]) + "\n";
        if (!descriptions[r].empty())
            table +=
                std::string(static_cast<std::size_t>(width[0]) + 2, ' ') + descriptions[r] + "\n";
    }
    return table;
}

}  // namespace tobrine::cli
