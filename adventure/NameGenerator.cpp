/*
 * Draws names at random from four fixed tables without putting them back. The constructor copies
 * the static tables into the instance's own lists, and each getter passes its list to
 * GetRandomName, which removes the entry it returns. The static tables stay whole, so every new
 * generator starts with full lists again.
 */
#include "adventure/NameGenerator.h"

#include "platform/Random.h"

namespace adventure {

// Order and length both matter, because a name is picked by index: reordering or extending a table
// changes the name that the same random draw gives. With 16 entries here, the 17th GetNameTag of
// one generator returns UNNAMED.
const std::vector<std::string> NameGenerator::persons = {
    "Morgan",   "Eldon",   "Klaus",  "Sephiran", "Grendel", "Elliot",  "Mazus",  "Dunous",
    "Zorander", "Lazarus", "Lucius", "Zeranes",  "Raktus",  "Haidrus", "Xelios", "Vance",
};

const std::vector<std::string> NameGenerator::towns = {
    "Tardide",   "Hullbeck", "Airedale", "Garthram", "Woolhope", "Haran",     "Snowmelt",  "Horndean", "Ashborne",
    "Swanford",  "Watford",  "Myrrka",   "Bellmare", "Leeside",  "Barmwich",  "Venzor",    "Spalding", "Cardend",
    "Luton",     "Doonatel", "Kelna",    "Emall",    "Hillford", "Forstford", "Norwich",   "Beckton",  "Bexley",
    "Naporia",   "Murkwell", "Fallholt", "Arcton",   "Howe",     "Fallkirk",  "Guthram",   "Furness",  "Barnsley",
    "Peatsland", "Ormkirk",  "Carran",   "Sutton",   "Sharpton", "Larnwick",  "Wakefield", "Berkton",  "Nuxvar",
    "Hewe",      "Langdale", "Dunwich",  "Fanfoss",  "Malrton",  "Bellmoral", "Doveport",  "Eldham",   "Craydon",
    "Panshaw",   "Everton",  "Nerton",   "Satbury",  "Sanlow",
};

const std::vector<std::string> NameGenerator::castles = {
    "Croft",    "Harlston", "Calber",   "Treehold", "Barknor",  "Clarn",     "Gandum",
    "Ormshire", "Dorston",  "Shaldorn", "Darfield", "Direwood", "Ranhold",   "Eynsworth",
    "Skelside", "Waernell", "Hordrigg", "Bardford", "Dunstead", "Greenhill",
};

const std::vector<std::string> NameGenerator::citadels = {
    "Hingham", "Slyborn", "Dawnton", "Marseden", "Arpton", "Windsor",
};

// Copies the tables, so they must already be constructed: no generator may be made during the
// static initialisation of another source file.
NameGenerator::NameGenerator() : personsList(persons), townsList(towns), castlesList(castles), citadelsList(citadels) {}

std::string NameGenerator::GetRandomName(std::vector<std::string>& list)
{
    if (list.empty())
        return UNNAMED;
    // The upper bound is taken as exclusive: 6 entries must give an index from 0 to 5, since it is
    // used unchecked below.
    const int index = platform::Random::Range(0, static_cast<int>(list.size()));
    // Moved out before the erase destroys the entry. From Hingham, Slyborn, Dawnton, index 1
    // returns Slyborn and leaves Hingham, Dawnton.
    std::string name = std::move(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
    return name;
}

std::string NameGenerator::GetNameTag()
{
    return GetRandomName(personsList);
}

std::string NameGenerator::GetCitadelNameTag()
{
    return GetRandomName(citadelsList);
}

std::string NameGenerator::GetCastleNameTag()
{
    return GetRandomName(castlesList);
}

std::string NameGenerator::GetTownNameTag()
{
    return GetRandomName(townsList);
}

} // namespace adventure
