// SPDX-License-Identifier: GPL-3.0-or-later
// The one open document: the image, its snapshot, the file it belongs to and the band limits
// that govern every range check. Owned by the application and handed to whoever needs it.
#pragma once

#include <string>

#include "band_setup.h"
#include "radio_image.h"
#include "text_table.h"

namespace zr518 {

class Document {
 public:
  Document();

  RadioImage& image() { return image_; }
  const RadioImage& image() const { return image_; }

  void takeSnapshot() {
    snapshot_.take(image_);
    unsaved_ = false;
  }
  bool isModified() const { return unsaved_ || snapshot_.differsFrom(image_); }
  // Modified whatever the image holds, until the next snapshot: a read from the radio that became
  // a new document, which no file holds yet.
  void markUnsaved() { unsaved_ = true; }

  // Which document this is: its file, its snapshot and whether it is unsaved. A read that
  // replaced the document, undone, gives back the one before it as it was.
  struct Identity {
    std::string fileName;
    ImageSnapshot snapshot;
    bool unsaved = false;
  };
  Identity identity() const { return {fileName_, snapshot_, unsaved_}; }
  void restoreIdentity(const Identity& identity) {
    fileName_ = identity.fileName;
    snapshot_ = identity.snapshot;
    unsaved_ = identity.unsaved;
  }

  BandLimits bandLimits() const { return limits_; }
  // Sets the limits and recomputes MaxOffset.
  void setBandLimits(BandLimits limits);
  Freq maxOffset() const { return maxOffset_; }

  // Full path of the data file, or "Untitled".
  const std::string& currentFileName() const { return fileName_; }
  void setCurrentFileName(std::string name) { fileName_ = std::move(name); }
  bool isUntitled() const { return fileName_ == kUntitled; }

  // Model digit and band code as stored in the image (0xD06, 0xD07).
  std::uint8_t modelCode() const { return Settings(image_).modelCodeByte(); }
  std::uint8_t bandCode() const { return Settings(image_).bandCode(); }

  // Repairs the model block and recomputes MaxOffset from the limits in force.
  void checkModelBlock();

  // New document: defaults for the model and band code of the image, limits kept, snapshot,
  // "Untitled".
  void newDocument();

  // Replaces the image by one read from a file or the radio: limits from its band edges (when
  // they hold no decimal number or no band, lower not below upper: from the band table by its
  // band code, else the limits in force), model block repair, snapshot, file name. The caller
  // has checked the image.
  void adoptImage(const RadioImage& image, std::string fileName);

  // The caption of the main window: "ZR518 [136-174 MHz] [File Name: club.dat]".
  std::string caption() const;

 private:
  RadioImage image_;
  ImageSnapshot snapshot_;
  BandLimits limits_;
  Freq maxOffset_ = 0;
  std::string fileName_{kUntitled};
  bool unsaved_ = false;
};

// The last part of a path after its last '/' or '\\' (the whole text when it has neither).
std::string BaseName(const std::string& path);

}  // namespace zr518
