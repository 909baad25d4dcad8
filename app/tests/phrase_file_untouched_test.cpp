// A whole session leaves the phrase file as it was: every time the program opens it, it
// opens it for reading only, and it never writes, truncates or touches its attributes.
#ifndef _WIN32  // the file system's events come from Linux's inotify

#include "frm_presentacion.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

#include "file_input.h"
#include "random.h"
#include "testing/test_support.h"

namespace {

using rt::testing::shownBoxes;
using rt::testing::utf8;

// Declares 5 entries and holds 3: a draw of entry 4 or 5 runs past the end of the file.
const std::string kFile =
    "Dichos\r\n$\r\n5\r\n*\r\n1\r\nuno\r\n*\r\n2\r\ndos a\r\ndos b\r\n\r\n*\r\n3\r\ntres\r\n*\r\n";

std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The events that the file system reported for the file, by kind.
std::map<std::uint32_t, int> drainEvents(int inotify) {
  std::map<std::uint32_t, int> seen;
  alignas(inotify_event) char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(inotify, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      for (std::uint32_t kind = 1; kind != 0 && kind <= IN_ALL_EVENTS; kind <<= 1)
        if (event->mask & kind) ++seen[kind];
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return seen;
}

class PhraseFileUntouched : public rt::testing::RuntimeTest {};

TEST_F(PhraseFileUntouched, AFullSessionOpensItReadOnlyAndLeavesItAsItWas) {
  rt::testing::writePhraseFile(kFile);
  const auto path = rt::testing::phraseFilePath();
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify, 0);
  ASSERT_GE(inotify_add_watch(inotify, path.c_str(), IN_ALL_EVENTS), 0);

  // Start, "Otra Frase" many times over the three entries, "Contar", and then a draw past
  // the end of the file, whose report ends the program.
  float draw = 0.0f;
  rt::setRandomSourceForTesting([&] { return draw; });
  auto w = std::make_unique<app::FrmPresentacion>();
  w->loadAndShow();
  constexpr int kOtherSayings = 200;
  for (int click = 0; click < kOtherSayings; ++click) {
    draw = (static_cast<float>(click % 3) + 0.5f) / 5.0f;  // entries 1, 2, 3
    w->cmdOtraFrase.click();
  }
  ASSERT_EQ(w->lstfrase.items().size(), 2u);  // the last click drew entry 2
  EXPECT_EQ(utf8(w->lstfrase.items()[1]), "dos b");
  w->cmdContar.click();
  draw = 0.99f;  // entry 5
  w->cmdOtraFrase.click();
  ASSERT_EQ(shownBoxes().size(), 2u);
  EXPECT_EQ(utf8(shownBoxes().front().prompt),
            "Cantidad de Vavize. Según \"d:\\vavize\\vavize.txt\" : 5 Contadas: 3");
  EXPECT_EQ(utf8(shownBoxes().back().prompt),
            "Se llegó al fin de Archivo antes de tiempo... probablemante haya que recontar");
  EXPECT_TRUE(rt::programHasEnded());
  rt::closeAllFiles();  // the report leaves the file open until the program is gone

  const auto events = drainEvents(inotify);
  ::close(inotify);
  const int runs = 1 + kOtherSayings + 1 + 1;
  auto count = [&](std::uint32_t kind) { return events.count(kind) ? events.at(kind) : 0; };
  EXPECT_EQ(count(IN_OPEN), runs);
  // Closing a file opened for writing is reported as IN_CLOSE_WRITE, whether or not it
  // was written to: every close here is of a file opened for reading only.
  EXPECT_EQ(count(IN_CLOSE_NOWRITE), runs);
  EXPECT_GT(count(IN_ACCESS), 0);
  for (const std::uint32_t kind : {IN_CLOSE_WRITE, IN_MODIFY, IN_ATTRIB, IN_MOVE_SELF,
                                   IN_DELETE_SELF})
    EXPECT_EQ(count(kind), 0) << "inotify event 0x" << std::hex << kind;

  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(bytesOf(path), kFile);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

}  // namespace

#endif  // _WIN32
