// What the game windows do to their children, found by id: texts, visibility, lists;
// and the texts they are written with. A child missing from the layout is skipped
// (-1 or null): a window shows what its layout has.
#pragma once

#include <cstdint>
#include <string>

class CUI_DialogBox;
class CUI_ListView;
class CUI_OnOffButton;

// The child's text with its alignments kept. 0, or -1 when there is no such child.
int SetChildText(CUI_DialogBox& dialog, int id, const std::string& text);
// Shows or hides the child. 0, or -1 when there is no such child.
int ShowChild(CUI_DialogBox& dialog, int id, bool visible);
// The child when it is a list view / an on/off button, else null.
CUI_ListView* FindChildList(const CUI_DialogBox& dialog, int id);
CUI_OnOffButton* FindChildOnOff(const CUI_DialogBox& dialog, int id);

// Where a list stood: the position of its first row in view and the key of its chosen
// row (-1 for none). A list that is refilled goes back there, so that a choice, a build
// or a new day does not throw the player's place away.
struct CZVListPlace {
  int firstShown = 0;
  int chosenKey = -1;
};
// A missing list stood at its top with nothing chosen.
CZVListPlace ListPlaceOf(const CUI_ListView* list);
// The first row in view as near the place's as the rows allow, and the row of the chosen
// key selected (none when no row has it). Nothing for a missing list.
void ReturnListTo(CUI_ListView* list, const CZVListPlace& place);

// An amount with a comma every three digits and a leading minus.
std::string MoneyText(int64_t value);
// The text of a name from a data table: a text key gives its text, any other name shows
// as it stands (so a table may hold keys or the names themselves).
std::string NameText(const std::string& name);
// A tile as "(column,row)".
std::string FormatTilePosition(int column, int row);
