// The option database packed into one block, the content of the description cache file, and
// the checking reader that turns such a block back into a database.
//
// What a block keeps of a database is what its header reaches: the options in list order with
// their commands, rule records and value data, the item slots, the rule records and the
// conditions and lists they link, the five templates with the lists nested in them and the
// command strings their items name, the library names and the font lists. A condition or list
// that nothing links, and a command string that no item names, are not kept. See ReadDatabaseBlock
// for the form in which the reader gives the rest back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kelm/option_database.h"

namespace kelm {

// The block of a database, laid out exactly as the cache file stores it, built in one buffer of
// the size computed beforehand. Texts end at their first NUL (command strings, which carry their
// size, excepted); an empty text or list is stored as none. Value data are written for an option
// only when their kind is the kind of the option's type word. Empty when the database does not
// fit a block (a block size beyond 32 bits or a rule region beyond the reach of encoded links)
// or memory runs out.
std::vector<std::uint8_t> WriteDatabaseBlock(const OptionDatabase& database);

// The database of a block, every link, text, list and count checked: links inside the block and
// of the right form, records inside the block and overlapping no other record (so lists end and
// nothing is counted twice), conditions ending inside the block and valid, texts NUL-ended inside
// the block, the rule region 4-aligned, every option's value data of its type's kind, every item
// slot linking an option of its item and every option's rule record one of its symbol.
// Nothing for any fault, or when memory runs out.
//
// The database comes back in this form: options, values and commands in list order, one command
// for each option that has one; conditions, rule lists and command strings in block order, which
// is the order of their declaration; template lists from the five templates in slot order, each
// list before the lists nested in it (in the order of its first, then its second item list).
std::optional<OptionDatabase> ReadDatabaseBlock(std::span<const std::uint8_t> block);

}  // namespace kelm
