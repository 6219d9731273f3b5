/*
 * Builds the target catalogue the command line prints: for each family in selector order, the
 * interfaces it offers, the parts of their built-in lists and the numbered choices some targets
 * take. interfaceOf gathers one interface from the selector tables, catalogue assembles every
 * family from it, and partNames flattens one interface's groups. catalogueJson and catalogueText
 * render the same structure. runTargets narrows it to one family when asked and prints either
 * form.
 */
#include "cli/catalogue.h"

#include <algorithm>
#include <cstdio>

#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/suggestions.h"
#include "cli/target_names.h"

#include "common/format.h"
#include "projects/add/pane_model.h"
#include "targets/exar.h"
#include "targets/selector_lists.h"
#include "targets/target_codes.h"

namespace tobrine::cli {
namespace {

using targets::TargetCodes;

// Compared with each group's kind for the Microchip family; a match adds the voltage choice to the
// interface.
constexpr std::uint32_t kDsPic30Group = 1;

// A family that takes no interface is passed the empty Device and keeps empty labels; its part
// lists still come from the selector tables for that pair.
CatalogueInterface interfaceOf(targets::Family family, targets::Device device) {
    CatalogueInterface i;
    i.code = device;
    if (device != targets::Device{}) {
        i.label = targets::deviceLabel(device);
        i.listLabel = targets::deviceListLabel(device);
    }
    const TargetCodes codes{family, device};
    // The single selectors keep "<Select device>" at index 0; it is no part.
    const auto selector = targets::deviceSelectorFor(codes);
    // A selector of size 1 holds only the placeholder and gives no group; a selector of N entries
    // gives one unnamed group of N-1 parts.
    if (selector.size() > 1) {
        CataloguePartGroup list;
        for (std::size_t p = 1; p < selector.size(); ++p) list.parts.emplace_back(selector[p]);
        i.groups.push_back(std::move(list));
    }
    bool dsPic30 = false;
    for (const auto& group : targets::deviceGroupsFor(codes)) {
        CataloguePartGroup g{std::string(group.name), {}};
        for (const auto& part : group.parts) g.parts.emplace_back(part.name);
        i.groups.push_back(std::move(g));
        // The flag is set once any Microchip group has that kind, so the voltage choice is added a
        // single time however many such groups there are.
        dsPic30 = dsPic30 || (family == targets::Family::Microchip && group.kind == kDsPic30Group);
    }
    if (dsPic30) {
        i.choices.push_back({"voltage", "dsPIC30 parts", {}});
        for (auto v : projects::kVoltageItems) i.choices.back().entries.emplace_back(v);
    }
    // Every Exar interface gets the chip_enable choice, whatever its parts.
    if (family == targets::Family::Exar) {
        i.choices.push_back({"chip_enable", "every part", {}});
        for (auto e : targets::exarChipEnableEntries()) i.choices.back().entries.emplace_back(e);
    }
    return i;
}

}  // namespace

std::vector<CatalogueFamily> catalogue() {
    std::vector<CatalogueFamily> out;
    for (targets::Family code : targets::familiesInSelectorOrder()) {
        CatalogueFamily f{code,
                          std::string(targets::familyLabel(code)),
                          std::string(targets::familyShortLabel(code)),
                          std::string(targets::familyListLabel(code)),
                          {}};
        const auto offered = targets::devicesOffered(code);
        // A family offering no interfaces still gets one entry, with the empty Device, so its
        // parts and choices appear.
        if (offered.empty()) f.interfaces.push_back(interfaceOf(code, targets::Device{}));
        for (targets::Device device : offered) f.interfaces.push_back(interfaceOf(code, device));
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<std::string> partNames(targets::Family family, targets::Device device) {
    std::vector<std::string> names;
    // Groups are concatenated in catalogue order, the unnamed selector list first; a name found in
    // two groups appears twice.
    for (const auto& group : interfaceOf(family, device).groups)
        names.insert(names.end(), group.parts.begin(), group.parts.end());
    return names;
}

nlohmann::json catalogueJson(const std::vector<CatalogueFamily>& families) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& f : families) {
        nlohmann::json interfaces = nlohmann::json::array();
        for (const auto& i : f.interfaces) {
            nlohmann::json groups = nlohmann::json::array();
            for (const auto& g : i.groups)
                groups.push_back({{"group", g.name}, {"parts", g.parts}});
            // choices is an object keyed by the manifest key; each entry carries its index, the
            // number a manifest gives.
            nlohmann::json choices = nlohmann::json::object();
            for (const auto& c : i.choices) {
                nlohmann::json entries = nlohmann::json::array();
                for (std::size_t e = 0; e < c.entries.size(); ++e)
                    entries.push_back({{"index", e}, {"text", c.entries[e]}});
                choices[c.key] = {{"applies_to", c.appliesTo}, {"entries", entries}};
            }
            // label becomes JSON null for the no-interface entry, while list_label stays the empty
            // string.
            const bool hasInterface = i.code != targets::Device{};
            interfaces.push_back(
                {{"code", targets::code(i.code)},
                 {"label", hasInterface ? nlohmann::json(i.label) : nlohmann::json()},
                 {"list_label", i.listLabel},
                 {"part_groups", groups},
                 {"choices", choices}});
        }
        out.push_back({{"code", targets::code(f.code)},
                       {"label", f.label},
                       {"short_label", f.shortLabel},
                       {"list_label", f.listLabel},
                       {"interfaces", interfaces}});
    }
    return out;
}

std::string catalogueText(const std::vector<CatalogueFamily>& families, bool withParts) {
    std::string text;
    for (const auto& f : families) {
        // A family line shows the numeric code and the label; the short label is added only when
        // it differs.
        text += common::format("%u  %s", targets::code(f.code), f.label.c_str());
        if (f.shortLabel != f.label)
            text += common::format("  (also \"%s\")", f.shortLabel.c_str());
        text += "\n";
        for (const auto& i : f.interfaces) {
            std::size_t parts = 0;
            for (const auto& g : i.groups) parts += g.parts.size();
            // An interface line shows the list label, followed by the label in quotes when the two
            // differ.
            const std::string name =
                i.code == targets::Device{} ? std::string("no interface to choose")
                : i.listLabel == i.label
                    ? common::format("interface %u  %s", targets::code(i.code), i.label.c_str())
                    : common::format("interface %u  %s  (\"%s\")", targets::code(i.code),
                                     i.listLabel.c_str(), i.label.c_str());
            text += "   " + name;
            // Part counts are summed over all groups and left out when zero; choices are printed
            // even without withParts.
            if (parts) text += common::format("  (%zu part%s)", parts, parts == 1 ? "" : "s");
            text += "\n";
            for (const auto& c : i.choices) {
                text += common::format("      %s (%s):", c.key.c_str(), c.appliesTo.c_str());
                for (std::size_t e = 0; e < c.entries.size(); ++e)
                    text += common::format(" %zu = %s%s", e, c.entries[e].c_str(),
                                           e + 1 < c.entries.size() ? "," : "");
                text += "\n";
            }
            if (!withParts) continue;
            for (const auto& g : i.groups) {
                const std::string heading = "      " + (g.name.empty() ? "parts" : g.name) + ":";
                text += heading;
                // column tracks the current line's length. A part that would take it past 100
                // starts a new line indented by eight spaces, where column restarts, and each part
                // adds its length plus the space before it.
                std::size_t column = heading.size();  // part names wrap at 100 characters
                for (const auto& part : g.parts) {
                    if (column + part.size() > 100) {
                        text += "\n        ";
                        column = 8;
                    }
                    text += " " + part;
                    column += part.size() + 1;
                }
                text += "\n";
            }
        }
    }
    return text;
}

int runTargets(const std::string& family, bool json) {
    auto families = catalogue();
    if (!family.empty()) {
        const auto code = parseFamily(family);
        // An unparsable name leaves code empty and removes every family, which leads to the
        // unknown-family error below.
        std::erase_if(families, [&](const CatalogueFamily& f) { return !code || f.code != *code; });
        if (families.empty()) {
            std::fprintf(stderr, "error: unknown family '%s'%s\n", family.c_str(),
                         suggestionText(family, projects::familyItems()).c_str());
            return kExitUsage;
        }
    }
    if (json) {
        std::printf("%s\n", jsonText({{"families", catalogueJson(families)}}, 2).c_str());
    } else {
        // Parts are listed only when a family was named; the hint line tells how to get them.
        std::printf("%s", catalogueText(families, !family.empty()).c_str());
        if (family.empty())
            std::printf("(tobrine-cli targets --family F lists the parts of family F)\n");
    }
    return kExitSuccess;
}

}  // namespace tobrine::cli
