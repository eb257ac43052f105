// SPDX-License-Identifier: GPL-3.0-or-later
// The serial ports as Windows lists them (the registry's SERIALCOMM map: every COM port a driver
// has made, on-board or USB), the programming cables among them (the device tree: which USB chip
// is behind a COM port) and the errors of opening one.
#include <windows.h>
// These need windows.h first.
#include <devguid.h>
#include <setupapi.h>

#include <QCollator>
#include <algorithm>
#include <cwchar>
#include <optional>

#include "link/cable_ports.h"
#include "link/port_names.h"
#include "link/usb_hardware_id.h"

namespace zr518 {
namespace {

// COM names sorted as a person counts (COM2 before COM10), each once.
void SortAsCounted(QStringList& names) {
  QCollator collator;
  collator.setNumericMode(true);
  std::sort(names.begin(), names.end(), collator);
  names.removeDuplicates();
}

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
  SortAsCounted(names);
  return names;
}

// The USB chip named by the device's hardware ids (a list of strings: the first one that names
// a vendor and a product counts).
std::optional<UsbIds> DeviceUsbIds(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  wchar_t ids[1024] = {};
  DWORD type = 0;
  // Two characters short of the buffer: the list ends in two NULs even if the system's did not.
  if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, SPDRP_HARDWAREID, &type,
                                           reinterpret_cast<BYTE*>(ids), sizeof ids - 4, nullptr) ||
      type != REG_MULTI_SZ) {
    return std::nullopt;
  }
  for (const wchar_t* id = ids; *id != L'\0'; id += std::wcslen(id) + 1) {
    if (auto usb = UsbIdsOfHardwareId(QString::fromWCharArray(id).toStdString())) return usb;
  }
  return std::nullopt;
}

// The COM name the port's driver uses ("COM7"), from the device's own registry key.
QString DevicePortName(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  const HKEY key =
      ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return {};
  wchar_t name[64] = {};
  DWORD size = sizeof name - sizeof(wchar_t);
  DWORD type = 0;
  const LONG result =
      ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size);
  ::RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return {};
  name[size / sizeof(wchar_t)] = L'\0';
  return QString::fromWCharArray(name);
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

// The present devices of the Ports class (COM and LPT ports of every driver) whose USB chip is
// a cable's.
QStringList CableSerialPorts() {
  QStringList ports;
  const HDEVINFO devices =
      ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return ports;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    const std::optional<UsbIds> usb = DeviceUsbIds(devices, device);
    if (!usb || !IsCableChip(usb->vendor, usb->product)) continue;
    const QString name = DevicePortName(devices, device);
    if (!name.isEmpty()) ports << name;
  }
  ::SetupDiDestroyDeviceInfoList(devices);
  SortAsCounted(ports);
  return ports;
}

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
