#pragma once
// A disk that runs full: saves write through a device that passes bytes on to the file until its
// room is used up and then fails the write, as a full file system does.

#include <QIODevice>
#include <algorithm>
#include <memory>

#include "shell/seams.h"

class FailDevice : public QIODevice {
  public:
    static constexpr const char* reason = "No space left on device";

    FailDevice(QIODevice& target, qint64 room) : target_(target), room_(room) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        const qint64 fits = std::min(size, room_);
        if (fits > 0 && target_.write(data, fits) != fits) {
            return -1;
        }
        room_ -= fits;
        if (fits < size) {
            setErrorString(reason);
            return -1;
        }
        return size;
    }

  private:
    QIODevice& target_;
    qint64 room_;
};

// While alive, every save writes through a FailDevice with `room` bytes of room.
class FullDisk {
  public:
    explicit FullDisk(qint64 room) {
        seams::setSaveDeviceWrapper(
            [room](QIODevice& file) { return std::make_unique<FailDevice>(file, room); });
    }
    ~FullDisk() { seams::setSaveDeviceWrapper({}); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};
