// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "link/port_names.h"
#include "link/serial_transport.h"

namespace zr518 {
namespace {

// "\\.\COM12": the device name, which COM10 and above need and COM1..COM9 accept.
std::wstring DevicePath(const QString& location) { return L"\\\\.\\" + location.toStdWString(); }

// 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control; DTR and RTS on, as the
// cables' level converters draw their power from them.
bool Configure(HANDLE handle) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(handle, &dcb)) return false;
  dcb.BaudRate = CBR_9600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  // A break or a framing error is no byte of a reply: nothing is put in the data for it.
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  if (!::SetCommState(handle, &dcb)) return false;
  // Reads return at once with what has arrived; a write may take its time, not for ever.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.WriteTotalTimeoutConstant = 2000;
  return ::SetCommTimeouts(handle, &timeouts) != 0;
}

}  // namespace

SerialTransport::SerialTransport(const QString& portName, QObject* parent)
    : ByteTransport(parent), location_(SerialPortLocation(portName)) {
  // A reply of the radio takes tens of milliseconds; looking every millisecond keeps the
  // turnaround the conversation counts on.
  poll_.setInterval(1);
  poll_.setTimerType(Qt::PreciseTimer);
  connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
}

SerialTransport::~SerialTransport() { close(); }

bool SerialTransport::isOpen() const { return handle_ != nullptr; }

Status SerialTransport::open() {
  if (handle_ != nullptr) return Ok{};
  const HANDLE handle = ::CreateFileW(DevicePath(location_).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return PortOpenError(::GetLastError(), location_, Language::English);
  }
  if (!Configure(handle)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    return PortOpenError(error, location_, Language::English);
  }
  ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR);
  handle_ = handle;
  poll_.start();
  return Ok{};
}

void SerialTransport::close() {
  poll_.stop();
  if (handle_ == nullptr) return;
  ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

void SerialTransport::discard() {
  if (handle_ == nullptr) return;
  ::PurgeComm(static_cast<HANDLE>(handle_), PURGE_RXCLEAR | PURGE_TXCLEAR);
}

void SerialTransport::write(const QByteArray& bytes) {
  if (handle_ == nullptr) return;
  qsizetype done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!::WriteFile(static_cast<HANDLE>(handle_), bytes.constData() + done,
                     static_cast<DWORD>(bytes.size() - done), &written, nullptr)) {
      fail(::GetLastError());
      return;
    }
    if (written == 0) {
      fail(ERROR_TIMEOUT);
      return;
    }
    done += written;
  }
}

void SerialTransport::poll() {
  QByteArray arrived;
  char buffer[512];
  while (handle_ != nullptr) {
    DWORD got = 0;
    if (!::ReadFile(static_cast<HANDLE>(handle_), buffer, sizeof buffer, &got, nullptr)) {
      fail(::GetLastError());
      return;
    }
    if (got == 0) break;
    arrived.append(buffer, static_cast<qsizetype>(got));
  }
  if (!arrived.isEmpty()) Q_EMIT bytesArrived(arrived);
}

// The port went away under the conversation (a USB cable pulled): closed, and said so.
void SerialTransport::fail(unsigned long systemError) {
  if (handle_ == nullptr) return;
  close();
  Q_EMIT lost(location_ + QStringLiteral(": ") + qt_error_string(static_cast<int>(systemError)));
}

}  // namespace zr518
