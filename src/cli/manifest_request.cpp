/*
 * Turns one checked manifest project into an AddProjectRequest by driving a PaneModel as the
 * add-project dialog would be driven. RequestBuilder::build runs fixed steps: it checks that the
 * stored texts are storable, resolves family and interface into codes_, creates the pane from
 * those codes, picks the part, applies the options and finally sets the file paths. Each step
 * returns false after fail has kept the first problem in error_, and build then returns that
 * error. The pane can only be created once codes_ is complete, so part and option steps must come
 * after it.
 */
#include "cli/manifest_request.h"

#include <algorithm>
#include <limits>

#include "cli/catalogue.h"
#include "cli/suggestions.h"
#include "cli/target_names.h"
#include "common/format.h"
#include "common/text.h"
#include "common/windows1252.h"
#include "projects/add/pane_layout.h"
#include "projects/add/pane_model.h"
#include "targets/selector_lists.h"
#include "targets/target_codes.h"

namespace tobrine::cli {
namespace {

using projects::AddProjectRequest;

// Renders any value as text: integer 12 gives "12" and a boolean gives "true" or "false".
std::string textOf(const ManifestValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return std::get<bool>(value) ? "true" : "false";
}

// Returns the position of wanted, or -1 when it is absent.
template <typename T>
int indexOf(std::span<const T> items, T wanted) {
    const auto it = std::find(items.begin(), items.end(), wanted);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// Builds the request one key at a time; the first problem is kept with its line and key.
class RequestBuilder {
  public:
    // Holds references to the manifest, project and path, so the builder must not outlive them;
    // requestFromManifest uses it only as a temporary.
    RequestBuilder(const Manifest& manifest, const ManifestProject& project,
                   const std::filesystem::path& path)
        : manifest_(manifest), project_(project), path_(path) {}

    std::variant<AddProjectRequest, ManifestError> build() {
        // codes_ must be complete before pane_.create reads it.
        if (!storable() || !targetCodes()) return error_;
        pane_.create(codes_);
        if (!part() || !options()) return error_;
        // The files last: choosing the SPI device clears a configuration file set before it.
        pane_.setText(projects::ControlId::DataFile, filePath("data"));
        if (project_.find("config"))
            pane_.setText(projects::ControlId::ConfigFile, filePath("config"));
        return pane_.request(codes_, text("description"));
    }

  private:
    // Names the line of the key's entry when it is present, otherwise the [[project]] header; for
    // example, a missing interface is reported at the header line. It always returns false so that
    // callers can return its result.
    bool fail(const std::string& key, const std::string& what) {
        const auto* entry = project_.find(key);
        error_.message = manifestError(path_, entry ? entry->line : project_.line, key, what);
        return false;
    }

    // A key that is absent gives an empty string.
    std::string text(const std::string& key) const {
        const auto* entry = project_.find(key);
        return entry ? textOf(entry->value) : std::string();
    }

    // A relative path is joined to the manifest's folder: folder "/packs" with data "fw/a.a43"
    // gives "/packs/fw/a.a43".
    std::string filePath(const std::string& key) const {
        const std::filesystem::path file = text(key);
        return (file.is_absolute() ? file : manifest_.folder / file).string();
    }

    // The texts a project stores are Windows-1252: the description, and the bare names of the
    // data and configuration files.
    bool storable() {
        // For data and config only the file name is checked, because only the name is stored; the
        // folders in the path may hold any character.
        for (const char* key : {"description", "data", "config"}) {
            const std::string value = text(key);
            const std::string kept = std::string(key) == "description"
                                         ? value
                                         : std::filesystem::path(value).filename().string();
            const common::StoredText stored = common::toWindows1252(kept);
            if (!stored.stored()) return fail(key, common::unstorableCharacter(stored.refused));
        }
        return true;
    }

    // Family must parse and be offered by the selector. If the family offers no interface, an
    // interface key is refused. If it offers one, that one is taken when the key is absent. If it
    // offers several, the key is required and must name one of them.
    bool targetCodes() {
        const auto family = parseFamily(text("family"));
        const auto families = targets::familiesInSelectorOrder();
        if (!family || indexOf(families, *family) < 0) {
            return fail("family", "unknown family '" + text("family") + "'" +
                                      suggestionText(text("family"), projects::familyItems()));
        }
        codes_.family = *family;
        const auto offered = targets::devicesOffered(*family);
        if (offered.empty()) {
            if (project_.find("interface")) {
                return fail("interface", "this family takes no interface; name the part instead");
            }
            // Family 3 offers no device; EXAR is always I2C.
            if (*family == targets::Family::Exar) codes_.device = targets::Device::I2c;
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
                            suggestionText(text("interface"), projects::interfaceItems(*family)));
        }
        codes_.device = *device;
        return true;
    }

    // Without a part key, a FlashEeprom project that gives a config file selects the SPI custom
    // entry. With a part key, a selector list is searched by name, ignoring case; otherwise the
    // device groups are searched.
    bool part() {
        using projects::ControlId;
        const auto selector = pane_.items(ControlId::Device);
        const auto groups = targets::deviceGroupsFor(codes_);
        if (!project_.find("part")) {
            if (!selector.empty() && project_.find("config") &&
                codes_.family == targets::Family::FlashEeprom) {
                // The custom entry takes the file.
                pane_.setIndex(ControlId::Device, projects::kSpiCustomEntry);
            }
            return true;
        }
        const std::string name = text("part");
        if (!selector.empty()) {
            // Entry 0 asks for a choice and the SPI list's last entry is the custom one.
            const std::size_t parts = targets::deviceSelectorFor(codes_).size();
            // Starting at 1 keeps the placeholder entry from ever matching a part name.
            for (std::size_t i = 1; i < parts; ++i) {
                if (common::equalsIgnoringCase(selector[i], name)) {
                    pane_.setIndex(ControlId::Device, static_cast<int>(i));
                    return true;
                }
            }
            return fail("part", "no part '" + name + "' in this target's list" + partHint(name));
        }
        if (groups.empty()) return fail("part", "this target has no part list");
        const std::string groupName = text("group");
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // A group may be named by its name, ignoring case, or by its index: group = 2 or "2"
            // picks the third group. Without a group every group is searched, and the first match
            // wins.
            if (!groupName.empty() && !common::equalsIgnoringCase(groups[g].name, groupName) &&
                groupName != std::to_string(g)) {
                continue;
            }
            for (std::size_t p = 0; p < groups[g].parts.size(); ++p) {
                if (common::equalsIgnoringCase(groups[g].parts[p].name, name)) {
                    pane_.setIndex(ControlId::ChipFamily, static_cast<int>(g));
                    pane_.setIndex(ControlId::DeviceId, static_cast<int>(p));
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
        // Adds close names from the target's part list, plus the command that prints the whole
        // list for this family's code.
        return suggestionText(
            name, partNames(codes_.family, codes_.device),
            common::format("see tobrine-cli targets --family %u", targets::code(codes_.family)));
    }

    // Keys name pane controls; a key for a control the target's pane lacks is ignored, as the
    // dialog never reads a control it does not show.
    bool flag(const std::string& key, projects::ControlId id) {
        // std::get<bool> cannot throw here, because parsing accepted only booleans for these keys.
        if (const auto* entry = project_.find(key))
            pane_.setChecked(id, std::get<bool>(entry->value));
        return true;
    }

    // The value may be an integer or a string. Base 0 lets "0x2" and "2" both mean 2, so with four
    // items "2" selects index 2, while "4" fails with "must be 0 to 3". When the pane lacks the
    // control the key is ignored unchecked.
    bool index(const std::string& key, projects::ControlId id) {
        const auto* entry = project_.find(key);
        if (!entry || !pane_.has(id)) return true;
        const std::string value = textOf(entry->value);
        long number = 0;
        try {
            std::size_t used = 0;
            // stoll throws invalid_argument when there are no digits and out_of_range beyond long
            // long; both are mapped to messages below.
            const long long wide = std::stoll(value, &used, 0);
            // Trailing text such as "12abc" counts as not a whole number.
            if (used != value.size()) throw std::invalid_argument(value);
            // A value the field cannot hold is refused, not cut to its low bits.
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                return fail(key, "does not fit its field");
            number = static_cast<long>(wide);
        } catch (const std::out_of_range&) {
            return fail(key, "does not fit its field");
        } catch (const std::exception&) {
            return fail(key, "must be a whole number");
        }
        const auto count = static_cast<long>(pane_.items(id).size());
        if (number < 0 || number >= count)
            return fail(key, "must be 0 to " + std::to_string(count - 1));
        pane_.setIndex(id, static_cast<int>(number));
        return true;
    }

    // An edit takes the text as typed, within its limit.
    bool edit(const std::string& key, projects::ControlId id, const std::string& value) {
        if (!pane_.has(id)) return true;
        // A limit of zero or less means no limit; the length is counted in bytes.
        const int limit = projects::controlTraits(id).maxChars;
        if (limit > 0 && value.size() > static_cast<std::size_t>(limit))
            return fail(key, "takes at most " + std::to_string(limit) + " characters");
        pane_.setText(id, value);
        return true;
    }

    bool hexByte(const std::string& key, projects::ControlId id) {
        const auto* entry = project_.find(key);
        if (!entry) return true;
        const auto number = std::get<std::int64_t>(entry->value);
        // Values 0 to 255 become two uppercase hex digits, so 10 is written "0A".
        if (number < 0 || number > 0xFF) return fail(key, "must be 0 to 255 (0xFF)");
        return edit(key, id, common::format("%02X", static_cast<unsigned>(number)));
    }

    bool clock() {
        const auto* entry = project_.find("system_clock");
        if (!entry) return true;
        const std::string value = textOf(entry->value);
        // Splits at the first dot: "8.25" gives "8" and "25", while "16" or integer 16 gives "16"
        // and "0". Both halves are checked against their control's limit.
        const auto dot = value.find('.');
        return edit("system_clock", projects::ControlId::ClockInteger, value.substr(0, dot)) &&
               edit("system_clock", projects::ControlId::ClockDecimal,
                    dot == std::string::npos ? "0" : value.substr(dot + 1));
    }

    bool options() {
        using C = projects::ControlId;
        const auto* scale = project_.find("scale");
        // Chained with && so the first failing key stops the rest, and keys are checked in this
        // order.
        return (!scale || edit("scale", C::Scale, textOf(scale->value))) &&
               flag("verify", C::VerifyData) && flag("protect", C::ProtectData) &&
               flag("load_to_nvm", C::LoadToNvm) && flag("erase_main", C::MainMemory) &&
               flag("erase_info", C::InfoMemory) && flag("erase_protected", C::ProtectedMemory) &&
               flag("erase_bsl", C::BslMemory) && flag("blank_check", C::BlankCheck) &&
               flag("bit_swapping", C::BitSwapping) && hexByte("read_lock", C::ReadLock) &&
               hexByte("write_lock", C::WriteEraseLock) &&
               hexByte("slave_address", C::SlaveAddress) && index("chip_enable", C::ChipEnable) &&
               index("device_select", C::DeviceSelect) && index("voltage", C::Voltage) && clock();
    }

    const Manifest& manifest_;
    const ManifestProject& project_;
    const std::filesystem::path& path_;
    projects::PaneModel pane_;
    targets::TargetCodes codes_;
    ManifestError error_;
};

}  // namespace

// Each call builds a fresh pane, so no state carries over between projects.
std::variant<AddProjectRequest, ManifestError> requestFromManifest(
    const Manifest& manifest, const ManifestProject& project, const std::filesystem::path& path) {
    return RequestBuilder(manifest, project, path).build();
}

}  // namespace tobrine::cli
