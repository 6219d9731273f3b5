#include "cli/manifest_request.h"

#include <algorithm>
#include <limits>

#include "cli/catalogue.h"
#include "cli/suggestions.h"
#include "cli/target_names.h"
#include "common/format.h"
#include "projects/add/pane_layout.h"
#include "targets/selector_lists.h"
#include "targets/target_codes.h"

namespace tobrine::cli {
namespace {

using projects::AddProjectRequest;

std::string textOf(const ManifestValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return std::get<bool>(value) ? "true" : "false";
}

template <typename T>
int indexOf(std::span<const T> items, T wanted) {
    const auto it = std::find(items.begin(), items.end(), wanted);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Builds the request one key at a time; the first problem is kept with its line and key.
class RequestBuilder {
  public:
    RequestBuilder(const Manifest& manifest, const ManifestProject& project,
                   const std::filesystem::path& path)
        : manifest_(manifest), project_(project), path_(path) {}

    std::variant<AddProjectRequest, ManifestError> build() {
        if (!targetCodes()) return error_;
        request_.options = projects::defaultPaneOptions(codes_.family, codes_.device);
        request_.description = text("description");
        request_.dataFile = filePath("data");
        if (project_.find("config")) request_.configFile = filePath("config");
        if (!part() || !options()) return error_;
        return request_;
    }

  private:
    bool fail(const std::string& key, const std::string& what) {
        const auto* entry = project_.find(key);
        error_.message = manifestError(path_, entry ? entry->line : project_.line, key, what);
        return false;
    }

    std::string text(const std::string& key) const {
        const auto* entry = project_.find(key);
        return entry ? textOf(entry->value) : std::string();
    }

    std::string filePath(const std::string& key) const {
        const std::filesystem::path file = text(key);
        return (file.is_absolute() ? file : manifest_.folder / file).string();
    }

    bool targetCodes() {
        const auto family = parseFamily(text("family"));
        const auto families = targets::familiesInSelectorOrder();
        if (!family || indexOf(families, *family) < 0) {
            return fail("family", "unknown family '" + text("family") + "'" +
                                      suggestionText(text("family"), familyNames()));
        }
        codes_.family = *family;
        request_.familyIndex = indexOf(families, *family);
        const auto offered = targets::devicesOffered(*family);
        if (offered.empty()) {
            if (project_.find("interface")) {
                return fail("interface", "this family takes no interface; name the part instead");
            }
            return true;
        }
        if (!project_.find("interface")) {
            if (offered.size() == 1) {
                codes_.device = offered[0];
                return true;
            }
            return fail("interface", "missing (this family offers several)");
        }
        const auto device = parseInterface(text("interface"));
        const int index = device ? indexOf(offered, *device) : -1;
        if (index < 0) {
            return fail("interface",
                        "'" + text("interface") + "' is not offered for family '" +
                            std::string(targets::familyLabel(*family)) + "'" +
                            suggestionText(text("interface"), interfaceNames(*family)));
        }
        codes_.device = *device;
        request_.deviceIndex = index;
        return true;
    }

    bool part() {
        auto& options = request_.options;
        const auto selector = targets::deviceSelectorFor(codes_);
        const auto groups = targets::deviceGroupsFor(codes_);
        if (!project_.find("part")) {
            if (!selector.empty() && !request_.configFile.empty() &&
                codes_.family == targets::family::kFlashEeprom) {
                options.spiPart = projects::kSpiCustomEntry;  // the custom entry takes the file
            }
            return true;
        }
        const std::string name = text("part");
        if (!selector.empty()) {
            for (std::size_t i = 1; i < selector.size(); ++i) {
                if (sameTextIgnoringCase(selector[i], name)) {
                    (codes_.family == targets::family::kExar ? options.exarPart : options.spiPart) =
                        static_cast<int>(i);
                    return true;
                }
            }
            return fail("part", "no part '" + name + "' in this target's list" + partHint(name));
        }
        if (groups.empty()) return fail("part", "this target has no part list");
        const std::string groupName = text("group");
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (!groupName.empty() && !sameTextIgnoringCase(groups[g].name, groupName) &&
                groupName != std::to_string(g)) {
                continue;
            }
            for (std::size_t p = 0; p < groups[g].parts.size(); ++p) {
                if (sameTextIgnoringCase(groups[g].parts[p].name, name)) {
                    options.chipFamily = static_cast<int>(g);
                    options.deviceId = static_cast<int>(p);
                    return true;
                }
            }
        }
        return fail("part", "no part '" + name + "'" +
                                (groupName.empty() ? "" : " in group '" + groupName + "'") +
                                partHint(name));
    }

    // Close names, and where to see the whole list (part lists run to hundreds).
    std::string partHint(const std::string& name) const {
        return suggestionText(name, partNames(codes_.family, codes_.device),
                              common::format("see tobrine-cli targets --family %u", codes_.family));
    }

    bool flag(const std::string& key, bool& target) {
        if (const auto* entry = project_.find(key)) target = std::get<bool>(entry->value);
        return true;
    }

    bool integer(const std::string& key, int& target) {
        const auto* entry = project_.find(key);
        if (!entry) return true;
        const std::string value = textOf(entry->value);
        try {
            std::size_t used = 0;
            const long long number = std::stoll(value, &used, 0);
            if (used != value.size()) throw std::invalid_argument(value);
            // A value the field cannot hold is refused, not cut to its low bits.
            if (number < std::numeric_limits<int>::min() ||
                number > std::numeric_limits<int>::max())
                return fail(key, "does not fit its field (" +
                                     std::to_string(std::numeric_limits<int>::min()) + " to " +
                                     std::to_string(std::numeric_limits<int>::max()) + ")");
            target = static_cast<int>(number);
        } catch (const std::out_of_range&) {
            return fail(key, "does not fit its field");
        } catch (const std::exception&) {
            return fail(key, "must be a whole number");
        }
        return true;
    }

    bool hexByte(const std::string& key, std::string& target) {
        const auto* entry = project_.find(key);
        if (!entry) return true;
        const auto number = std::get<std::int64_t>(entry->value);
        if (number < 0 || number > 0xFF) return fail(key, "must be 0 to 255 (0xFF)");
        target = common::format("%02X", static_cast<unsigned>(number));
        return true;
    }

    bool clock() {
        const auto* entry = project_.find("system_clock");
        if (!entry) return true;
        const std::string value = textOf(entry->value);
        const auto dot = value.find('.');
        request_.options.clockInteger = value.substr(0, dot);
        request_.options.clockDecimal = dot == std::string::npos ? "0" : value.substr(dot + 1);
        return true;
    }

    bool options() {
        auto& o = request_.options;
        if (const auto* scale = project_.find("scale")) o.scale = textOf(scale->value);
        return flag("verify", o.verifyData) && flag("protect", o.protectData) &&
               flag("load_to_nvm", o.loadToNvm) && flag("erase_main", o.mainMemory) &&
               flag("erase_info", o.infoMemory) && flag("erase_protected", o.protectedMemory) &&
               flag("erase_bsl", o.bslMemory) && flag("blank_check", o.blankCheck) &&
               flag("bit_swapping", o.bitSwapping) && hexByte("read_lock", o.readLock) &&
               hexByte("write_lock", o.writeEraseLock) &&
               hexByte("slave_address", o.slaveAddress) && integer("chip_enable", o.chipEnable) &&
               integer("device_select", o.deviceSelect) && integer("voltage", o.voltage) && clock();
    }

    const Manifest& manifest_;
    const ManifestProject& project_;
    const std::filesystem::path& path_;
    AddProjectRequest request_;
    targets::TargetCodes codes_;
    ManifestError error_;
};

}  // namespace

std::variant<AddProjectRequest, ManifestError> requestFromManifest(
    const Manifest& manifest, const ManifestProject& project, const std::filesystem::path& path) {
    return RequestBuilder(manifest, project, path).build();
}

}  // namespace tobrine::cli
