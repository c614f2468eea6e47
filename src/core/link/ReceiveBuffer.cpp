/*
 * Gathers the source channel's bytes in held_, where they stay until a reader takes them or
 * Discard drops them. Fill and FillWaiting both end in Append, which alone stamps lastArrival_, so
 * silence is measured from the last fill that brought bytes. InputCount and ReadInput fill first,
 * while TakeLine and Take see only what is already held.
 */
#include "core/link/ReceiveBuffer.h"

#include <chrono>

namespace kel {

qint64 ReceiveBuffer::Now() const {
    if (ticks) return ticks();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int ReceiveBuffer::Append(const QByteArray& bytes) {
    if (bytes.isEmpty()) return 0;
    held_ += bytes;
    lastArrival_ = Now();
    return static_cast<int>(bytes.size());
}

int ReceiveBuffer::Fill() {
    if (!source_ || source_->InputCount() <= 0) return 0;
    return Append(source_->ReadInput());
}

int ReceiveBuffer::FillWaiting(int ms) {
    // The channel's wait ends at once when something is there already, so
    // it is not looked at first: one look at the channel per round, not two.
    if (source_ && ms > 0 && !source_->WaitForInput(ms)) return 0;
    return Fill();
}

bool ReceiveBuffer::SilentFor(qint64 ms, qint64 now) {
    if (!IsEmpty() || Fill() > 0) return false;
    // Before any arrival lastArrival_ is -1, so a wait of 500 ms is already met at now = 499.
    return now - lastArrival_ >= ms;
}

bool ReceiveBuffer::TakeLine(QByteArray* line) {
    // With "ab\ncd" held, end is 2: three bytes go out and "cd" stays for the next reader.
    const int end = static_cast<int>(held_.indexOf('\n'));
    if (end < 0) return false;
    *line = Take(end + 1);
    return true;
}

QByteArray ReceiveBuffer::Take(int count) {
    if (count >= held_.size()) return TakeAll();
    if (count <= 0) return {};
    QByteArray taken = held_.left(count);
    held_.remove(0, count);
    return taken;
}

QByteArray ReceiveBuffer::TakeAll() {
    QByteArray taken;
    taken.swap(held_);
    return taken;
}

void ReceiveBuffer::Discard() {
    held_.clear();
    if (source_) source_->DiscardInput();
}

int ReceiveBuffer::InputCount() {
    Fill();
    return Size();
}

QByteArray ReceiveBuffer::ReadInput() {
    Fill();
    return TakeAll();
}

bool ReceiveBuffer::WaitForInput(int ms) {
    return FillWaiting(ms) > 0 || !IsEmpty();
}

}  // namespace kel
