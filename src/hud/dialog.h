// The paged conversation of one level entity: pages of text with up to five
// answers that jump to other pages, and the scripts that fire once a page
// has been read. The dialog-file reader fills it; the owning object keeps it.
#pragma once

#include "core/libs.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Zarvel;
class Player;
class HUDManager;

// Texts and command words are cut to this many characters, as the dialog
// file's fields are.
const std::size_t DIALOG_FIELD_LENGTH = 49;

// One page. Its index is its position in the dialog's page list.
struct Page {
    std::wstring text;
    bool end = false;       // Next on this page closes the dialog
    bool read = false;      // the player has left the page since the last fill
    bool scriptsRan = false; // its scripts have fired for this reading
    int nextPage = -1;      // -1: the following page; else a page index
    // The answers; an empty slot means no such answer.
    std::optional<std::wstring> qText0, qText1, qText2, qText3, qText4;
    int qJump0 = 0, qJump1 = 0, qJump2 = 0, qJump3 = 0, qJump4 = 0;
};

// A command attached to a page; it fires once that page has been read.
struct PageScript {
    std::string type;                   // the command word
    std::array<int, 3> iParam{};        // whole-number parameters
    std::array<std::wstring, 3> cParam; // text parameters
    int execPage = -1;                  // the page whose reading fires it
};

class Dialog {
public:
    explicit Dialog(Zarvel* zarvel);
    ~Dialog();

    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Filling, in the reader's order: clear, then per page addPage followed
    // by that page's scripts, each an addScript and its parameters.
    // `np`: -2 the following page, -1 an end page, else the next page index.
    void addPage(const wchar_t* t, int np, const wchar_t* qt0, int qj0, const wchar_t* qt1,
                 int qj1, const wchar_t* qt2, int qj2, const wchar_t* qt3, int qj3,
                 const wchar_t* qt4, int qj4);
    void addScript(const char* type);
    // Parameter `n` (0 to 2) of the script added last; anything else, or no
    // script yet, changes nothing.
    void addScriptParameter(int n, int ip);
    void addScriptParameter(int n, const wchar_t* cp);
    // Drops pages and scripts; whether the dialog is open, and at which page,
    // stays as it was.
    void clear();

    // Opens the dialog at page `p` (-1: page 0), restarting an open one; the
    // page reaches the dialog box in the next frame. Outside cinematic mode
    // the hero stands still in his talk loop until the dialog ends.
    void start(int p);
    // Closes the dialog and gives the hero back; the caller hides the box.
    void end();
    // Every frame of the owning object, open or not: shows the page, follows
    // Next and answers, and closes on an end page or a scene change. An
    // index that leaves the page list closes the dialog too.
    void draw();
    // Runs the scripts of the pages read since they last ran: each page's
    // scripts fire once per reading.
    void handle_script();

    bool getActive() const { return _active; }
    int getCurrentPage() const { return _currentPage; }
    // The page at `p`; past the last page the spare page, its end and read
    // flags cleared, so that writes through it reach no real page.
    Page* getPage(unsigned int p);
    std::size_t getPageCount() const { return _page.size(); }
    const std::vector<PageScript>& getScripts() const { return _script; }

private:
    // The page at the current index, or null when the index names none.
    Page* currentPage() const;
    // Closes the dialog and hides the box, back at page 0.
    void close();

    Zarvel* _zarvel;
    Player* _player;
    HUDManager* _hud;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::gui::IGUIEnvironment* _gui;
    std::vector<std::unique_ptr<Page>> _page;
    std::vector<PageScript> _script;
    std::unique_ptr<Page> _bufferPage;
    int _currentPage;
    int _lastPage;
    bool _active;
    int _action;
};
