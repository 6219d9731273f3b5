#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "targets/target_codes.h"

// The target catalogue as the command line shows it: families, the interfaces each offers, the
// parts of each built-in list and the choices of the numbered options.
namespace tobrine::cli {

struct CataloguePartGroup {
    std::string name;  // empty for a plain list
    std::vector<std::string> parts;
};

// A numbered option of a target (the manifest takes the index).
struct CatalogueChoice {
    std::string key;  // the manifest key
    std::string appliesTo;
    std::vector<std::string> entries;  // by index
};

struct CatalogueInterface {
    targets::Device code{};  // {}: the family takes no interface
    std::string label;
    std::string listLabel;
    std::vector<CataloguePartGroup> groups;
    std::vector<CatalogueChoice> choices;
};

struct CatalogueFamily {
    targets::Family code{};
    std::string label;
    std::string shortLabel;
    std::string listLabel;
    std::vector<CatalogueInterface> interfaces;
};

// Every family in selector order.
std::vector<CatalogueFamily> catalogue();

// Every part name of the family's interface, over all its groups.
std::vector<std::string> partNames(targets::Family family, targets::Device device);

nlohmann::json catalogueJson(const std::vector<CatalogueFamily>& families);
// Families with their interfaces and part counts; with withParts every part and choice.
std::string catalogueText(const std::vector<CatalogueFamily>& families, bool withParts);

// tobrine-cli targets [--family F] [--json]; an unknown family is a usage error.
int runTargets(const std::string& family, bool json);

}  // namespace tobrine::cli
