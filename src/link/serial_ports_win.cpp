// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports as Windows lists them (the registry's SERIALCOMM map: every COM port a driver
// has made, on-board or USB) and the errors of opening one.
#include <windows.h>

#include <QCollator>

#include "link/cable_ports.h"
#include "link/port_names.h"

namespace zr518 {
namespace {

// The COM names the system has now, sorted as a person counts (COM2 before COM10).
QStringList SystemComPorts() {
  QStringList names;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
    return names;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t valueName[256];
    DWORD valueNameSize = std::size(valueName);
    wchar_t data[64];
    DWORD dataSize = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result = ::RegEnumValueW(key, index, valueName, &valueNameSize, nullptr, &type,
                                        reinterpret_cast<BYTE*>(data), &dataSize);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    data[dataSize / sizeof(wchar_t)] = L'\0';
    names << QString::fromWCharArray(data);
  }
  ::RegCloseKey(key);
  QCollator collator;
  collator.setNumericMode(true);
  std::sort(names.begin(), names.end(), collator);
  names.removeDuplicates();
  return names;
}

}  // namespace

QList<SystemPort> OtherSystemPorts() {
  QList<SystemPort> ports;
  for (const QString& name : SystemComPorts()) {
    bool onBoard = false;
    for (int n = 1; n <= kOnBoardPorts; ++n)
      onBoard = onBoard || name.compare(OnBoardPortName(n), Qt::CaseInsensitive) == 0;
    if (onBoard) continue;  // already listed as COM1..COM4
    ports.append(SystemPort{name, name});
  }
  return ports;
}

// Telling a cable's USB chip needs the device tree (SetupAPI), which this build does not ask;
// on Windows the ports of a fleet are named with --port.
QStringList CableSerialPorts() { return {}; }

Error PortOpenError(unsigned long systemError, const QString& location, Language language) {
  std::string detail;
  // A COM port is opened by one program at a time: "access denied" means another has it.
  if (systemError == ERROR_ACCESS_DENIED || systemError == ERROR_SHARING_VIOLATION) {
    detail = Text(TextId::PortBusy, language);
    detail += ' ';
  }
  detail += '(';
  detail += location.toStdString();
  detail += ": ";
  detail += qt_error_string(static_cast<int>(systemError)).toStdString();
  detail += ')';
  return Error{TextId::CannotOpenPort, detail};
}

Status ProbePort(const QString& portName, Language language) {
  const QString location = SerialPortLocation(portName);
  const std::wstring path = L"\\\\.\\" + location.toStdWString();
  const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return PortOpenError(::GetLastError(), location, language);
  ::CloseHandle(handle);
  return Ok{};
}

}  // namespace zr518
