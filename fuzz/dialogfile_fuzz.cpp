// Runs the dialog-file walk over arbitrary bytes, through the engine's own
// wide-character XML reader on a null-driver device, for an object that is
// an item pickup and for one that is not.
#include "core/quest.h"
#include "scene/dialogfile.h"

#include <irrlicht.h>

#include <cstddef>
#include <cstdint>

namespace {

// Answers that vary with the question, so that both branches of every
// condition are reached; nothing is kept from one input to the next.
class FuzzState : public DialogState {
public:
    const Quest* getQuest(int id) override
    {
        _quest = Quest();
        _quest.id = id;
        _quest.status = id % 7;
        _quest.var.fill(id % 3);
        return &_quest;
    }
    int getScore() override { return 100; }
    bool getItem(const char* id) override { return id[0] != '\0' && id[0] % 2 == 0; }
    bool getIfAlive(const char* id) override { return id[0] % 2 != 0; }
    int random(int min, int max) override { return (_draws++ % 2) ? min : max; }
    void trace(const std::string&) override {}

private:
    Quest _quest;
    unsigned _draws = 0;
};

irr::IrrlichtDevice* device()
{
    static irr::IrrlichtDevice* d = [] {
        irr::SIrrlichtCreationParameters p;
        p.DriverType = irr::video::EDT_NULL;
        p.LoggingLevel = irr::ELL_NONE;
        return irr::createDeviceEx(p);
    }();
    return d;
}

void walk(irr::io::IFileSystem* fs, const uint8_t* data, size_t size, bool itemPickup)
{
    irr::io::IXMLReader* xml = createDialogReader(fs, data, size);
    if (!xml)
        return;
    FuzzState state;
    const DialogFileResult r = readDialogFile(xml, L"tv", itemPickup, state);
    xml->drop();
    // Touch what came out, so that a broken value shows.
    std::size_t n = r.errors.size() + (r.message ? r.message->size() : 0);
    for (const auto& entry : r.dialog)
        if (const DialogFilePage* p = std::get_if<DialogFilePage>(&entry))
            n += p->text ? p->text->size() : 0;
    (void)n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    irr::IrrlichtDevice* d = device();
    if (!d)
        return 0;
    walk(d->getFileSystem(), data, size, false);
    walk(d->getFileSystem(), data, size, true);
    return 0;
}
