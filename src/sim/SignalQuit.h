#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace kel::sim {

// Turns SIGTERM and SIGINT into a clean quit of the event loop, so links
// and the pseudo-terminal's symbolic link are removed on the way out.
class SignalQuit : public QObject {
    Q_OBJECT
public:
    explicit SignalQuit(QObject* parent = nullptr);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kel::sim
