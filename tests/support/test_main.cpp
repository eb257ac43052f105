// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end tests run Qt's event loop: a QCoreApplication exists for the whole run.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
