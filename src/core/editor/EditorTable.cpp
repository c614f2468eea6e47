/*
 * Hands out numbered slots for editor windows and remembers the order of their activation.
 * FindFreeSlot takes a slot, the caller puts its window in, and Release gives it back without
 * removing the entry.
 */
#include "core/editor/EditorTable.h"

#include <utility>

namespace kel {

int EditorTable::FindFreeSlot() {
    for (int slot = 1; slot < slots_.size(); ++slot) {
        if (slots_[slot].free) {
            // The reset also drops the old window pointer, so the slot is not open until a window
            // is set.
            slots_[slot] = EditorSlot{};
            return slot;
        }
    }
    slots_.append(EditorSlot{});
    return slots_.size() - 1;
}

bool EditorTable::IsOpen(int slot) const {
    return IsValidSlot(slot) && !slots_[slot].free && !slots_[slot].window.isNull();
}

QList<int> EditorTable::OpenSlots() const {
    QList<int> open;
    for (int slot = 1; slot < slots_.size(); ++slot)
        if (IsOpen(slot)) open.append(slot);
    return open;
}

void EditorTable::Release(int slot) {
    if (!IsValidSlot(slot)) return;
    slots_[slot].free = true;
    slots_[slot].changed = false;
    activations_.removeAll(slot);
}

void EditorTable::Exchange(int a, int b) {
    if (!IsValidSlot(a) || !IsValidSlot(b) || a == b) return;
    std::swap(slots_[a], slots_[b]);
    // The history follows the windows: when 2 and 5 are exchanged, each 2 becomes 5 and the
    // reverse.
    for (int& s : activations_) {
        if (s == a)
            s = b;
        else if (s == b)
            s = a;
    }
}

void EditorTable::NoteActivated(int slot) {
    activations_.removeAll(slot);
    activations_.append(slot);
    LastActivatedEditor = slot;
}

int EditorTable::MostRecentlyActivated() const {
    for (int i = activations_.size() - 1; i >= 0; --i)
        if (IsOpen(activations_[i])) return activations_[i];
    // Without an open slot in the history, the highest open one is taken.
    const QList<int> open = OpenSlots();
    return open.isEmpty() ? 0 : open.last();
}

}  // namespace kel
