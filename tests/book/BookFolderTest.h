#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Model.h"
#include "book/BookInfo.h"
#include "book/QNProgress.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "net/Address.h"
#include "net/packets/AccountPackets.h"
#include "tests/book/TestBookPage.h"
#include "tests/support/ActivityHelp.h"
#include "tests/support/ShellTest.h"

namespace booktest {

// The app model with a signed-in user who has seen every activity's help, a book page holding
// unit 1 of course 31 with the given entries, and that course's book folder, empty, in a
// temporary data folder.
class BookFolderTest : public shelltest::ShellTest {
 protected:
  void SetUpBook(const std::string& folderName, const std::vector<std::pair<int, BookActiType>>& entries) {
    StartInLogin();
    QNProgress::Clear();
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
    testsupport::MarkActivityHelpSeen(*model->saveData());
    data = std::make_unique<engine::testing::TempFolder>(folderName);
    Address::bookdataDir = data->path().string();
    std::filesystem::create_directories(bookFolder());
    page = MakeStretched("Page", sceneCanvas(), false)->AddComponent<TestBookPage>();
    unitRef = SetOneUnitBook(page, 31, 1, entries);
  }
  void TearDown() override {
    QNProgress::Clear();
    Address::bookdataDir.clear();
    ShellTest::TearDown();
  }
  std::filesystem::path bookFolder() const { return data->path() / "31"; }

  Model* model = nullptr;
  TestBookPage* page = nullptr;
  std::shared_ptr<BookUnit> unitRef;
  std::unique_ptr<engine::testing::TempFolder> data;
};

}  // namespace booktest
