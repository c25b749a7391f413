// Saving and loading games and checkpoints.
#pragma once

class Zarvel;

class SaveSystem {
public:
    explicit SaveSystem(Zarvel* zarvel);

    int getSlot() const { return _slot; }
    void setSlot(int slot) { _slot = slot; }

private:
    Zarvel* _zarvel;
    int _slot;
};
