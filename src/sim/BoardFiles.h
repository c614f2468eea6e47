#pragma once

#include "sim/Board.h"
#include "sim/BoardLink.h"

#include <QFile>
#include <QObject>
#include <QTimer>

#include <string>

namespace kel::sim {

// The files kelsim keeps for a board: the flash image (loaded at start,
// saved shortly after each change and at the end), the record of every
// byte received from the PC, and the memory image written at the end.
class BoardFiles : public QObject {
    Q_OBJECT
public:
    struct Names {
        std::string flash;
        std::string record;
        std::string memoryDump;
    };

    BoardFiles(Board& board, BoardLink& link, Names names, QObject* parent = nullptr);
    ~BoardFiles() override;

    // Loads the flash image and opens the record; false with a reason when
    // one of them cannot be used.
    bool Open(std::string* error);
    // Saves the flash image (when changed) and writes the memory image.
    void Finish();

private:
    void SaveFlash();

    Board& board_;
    BoardLink& link_;
    Names names_;
    QFile record_;
    QTimer flashSave_;
    bool flashChanged_ = false;
    bool finished_ = false;
};

}  // namespace kel::sim
