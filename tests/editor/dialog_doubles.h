#pragma once

// Test doubles for the editor's modal questions: a dialog seam that answers from queues
// and records what it was asked, and a helper that acts on the next modal window.

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "editor/file_dialogs.h"

namespace nuvek::test {

class TRecordingDialogs : public TFileDialogs {
 public:
  std::deque<std::string> OpenAnswers, SaveAnswers, FolderAnswers;
  std::deque<TSaveChangesAnswer> SaveChangesAnswers;
  std::deque<bool> ConfirmAnswers;     // empty: no
  std::deque<QColor> ColorAnswers;     // empty: cancelled
  // "information: ...", "warning: ...", "error: ...", "ask: <document>", "open", "save".
  QStringList Log;
  std::string LastSaveDir;

  std::string OpenFileName(QWidget*, const std::string&, const std::string&) override {
    Log << QStringLiteral("open");
    return Pop(OpenAnswers);
  }
  std::string SaveFileName(QWidget*, const std::string& AInitialDir, const std::string&,
                           const std::string&) override {
    Log << QStringLiteral("save");
    LastSaveDir = AInitialDir;
    return Pop(SaveAnswers);
  }
  std::string FolderName(QWidget*, const std::string&) override { return Pop(FolderAnswers); }
  void Information(QWidget*, const QString& AText) override { Log << "information: " + AText; }
  void Warning(QWidget*, const QString& AText) override { Log << "warning: " + AText; }
  void Error(QWidget*, const QString& AText) override { Log << "error: " + AText; }
  TSaveChangesAnswer AskSaveChanges(QWidget*, const QString& ADocument) override {
    Log << "ask: " + ADocument;
    if (SaveChangesAnswers.empty()) return TSaveChangesAnswer::Cancel;
    const TSaveChangesAnswer answer = SaveChangesAnswers.front();
    SaveChangesAnswers.pop_front();
    return answer;
  }
  bool Confirm(QWidget*, const QString& AText) override {
    Log << "confirm: " + AText;
    if (ConfirmAnswers.empty()) return false;
    const bool answer = ConfirmAnswers.front();
    ConfirmAnswers.pop_front();
    return answer;
  }
  bool ChooseColor(QWidget*, QColor& AColor) override {
    Log << QStringLiteral("color: ") + AColor.name(QColor::HexArgb);
    if (ColorAnswers.empty()) return false;
    AColor = ColorAnswers.front();
    ColorAnswers.pop_front();
    return true;
  }

 private:
  static std::string Pop(std::deque<std::string>& AQueue) {
    if (AQueue.empty()) return {};
    std::string answer = AQueue.front();
    AQueue.pop_front();
    return answer;
  }
};

// Installs a recording seam for one test and restores the Qt dialogs afterwards.
class TScopedDialogs {
 public:
  TScopedDialogs() {
    auto dialogs = std::make_unique<TRecordingDialogs>();
    FDialogs = dialogs.get();
    SetFileDialogs(std::move(dialogs));
  }
  ~TScopedDialogs() { SetFileDialogs(nullptr); }
  TRecordingDialogs* operator->() const { return FDialogs; }
  TRecordingDialogs& operator*() const { return *FDialogs; }

 private:
  TRecordingDialogs* FDialogs;
};

// Calls AAct with the next modal dialog as soon as it runs; the caller then opens it.
// Gives up after about five seconds when no modal dialog appears.
inline void WhenModal(std::function<void(QDialog*)> AAct, int ATriesLeft = 500) {
  QTimer::singleShot(10, [AAct, ATriesLeft] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      AAct(dialog);
      return;
    }
    if (ATriesLeft > 0) WhenModal(AAct, ATriesLeft - 1);
  });
}

}  // namespace nuvek::test
