#include "qt/display_opening.h"

#include <QApplication>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "qt/display_choice.h"

namespace rt::qt {
namespace {

struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

std::vector<HeldMessage> heldMessages;
std::string programName = "vavize";
DisplayEnvironment environment;

// The plugin that Qt last reported trouble with, from its own messages.
std::pair<std::string, PluginTrouble> troubleFromMessages() {
  static const QRegularExpression pattern(
      QStringLiteral(R"(Could not (find|load) the Qt platform plugin "([^"]*)\")"));
  std::pair<std::string, PluginTrouble> found{"xcb", PluginTrouble::CouldNotConnect};
  if (const std::string chosen = preferredPlatform(environment); !chosen.empty())
    found.first = chosen.substr(0, chosen.find(';'));
  for (const HeldMessage& held : heldMessages) {
    const QRegularExpressionMatch match = pattern.match(held.text);
    if (!match.hasMatch()) continue;
    found = {match.captured(2).toStdString(), match.captured(1) == QStringLiteral("find")
                                                  ? PluginTrouble::Missing
                                                  : PluginTrouble::CouldNotConnect};
  }
  return found;
}

[[noreturn]] void endForNoDisplay(const std::string& plugin, PluginTrouble trouble) {
  const std::string line = noDisplayLine(programName, environment, plugin, trouble) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

// While the display opens: Qt's messages are held back, and its fatal one (no platform
// could be started) ends the program with our own line instead of an abort.
void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const auto [plugin, trouble] = troubleFromMessages();
    endForNoDisplay(plugin, trouble);
  }
  heldMessages.push_back({type, context.file ? context.file : "",
                          context.function ? context.function : "",
                          context.category ? context.category : "", context.line, text});
}

}  // namespace

void openDisplayOrExit(int& argc, char** argv) {
  if (argc > 0 && argv[0] && *argv[0])
    programName = std::filesystem::path(argv[0]).filename().string();
  environment = DisplayEnvironment::ofThisProcess();
  const std::string platform = preferredPlatform(environment);
  if (environment.platform.empty() && !platform.empty())
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
  // The Wayland library reports a missing compositor on standard error by itself.
  if (platform.starts_with("wayland") && platform.find(';') == std::string::npos &&
      !std::filesystem::exists(waylandSocketPath(environment)))
    endForNoDisplay(platform, PluginTrouble::CouldNotConnect);

  const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
  new QApplication(argc, argv);  // lives as long as the program
  qInstallMessageHandler(previous);
  for (const HeldMessage& held : heldMessages) {
    const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(),
                                     held.category.c_str());
    if (previous)
      previous(held.type, context, held.text);
    else
      qt_message_output(held.type, context, held.text);
  }
  heldMessages.clear();
}

}  // namespace rt::qt
