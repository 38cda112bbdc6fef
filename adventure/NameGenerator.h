#pragma once

// Deals out the name tags of one new scenario: the capital's, the towns', the castles' and the villain persons'.
// Each kind comes from its own table and is never dealt twice by one generator; a used-up table deals "Unnamed".
// The tags are localisation tags. Made for one generation and then dropped.

#include <string>
#include <vector>

namespace adventure {

class NameGenerator
{
public:
    static const std::vector<std::string> persons;
    static const std::vector<std::string> towns;
    static const std::vector<std::string> castles;
    static const std::vector<std::string> citadels;
    static constexpr const char* UNNAMED = "Unnamed";

    NameGenerator();

    // Each draws once from the engine's random source while its list holds a tag; no draw once it is empty.
    std::string GetNameTag();
    std::string GetCitadelNameTag();
    std::string GetCastleNameTag();
    std::string GetTownNameTag();

    // Takes the entry at a random index out of the list.
    static std::string GetRandomName(std::vector<std::string>& list);

private:
    std::vector<std::string> personsList;
    std::vector<std::string> townsList;
    std::vector<std::string> castlesList;
    std::vector<std::string> citadelsList;
};

} // namespace adventure
