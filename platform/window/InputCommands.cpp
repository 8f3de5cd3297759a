/*
 * Turns one line of text into SDL events aimed at the first registered window. The line is split
 * into words, the first word picks a builder, and the builders fill a temporary list that is added
 * to the caller's list only when the entire command was valid. Errors travel as thrown strings and
 * come back as the error text. The builders read the shared input state for the cursor and the
 * held buttons but do not change it, so positions reflect the events translated so far, not those
 * merely built.
 */
#include "InputCommands.h"

#include <SDL2/SDL_events.h>

#include <charconv>
#include <sstream>

#include "ClampedCast.h"
#include "InputState.h"
#include "WindowRegistry.h"

namespace Varnoth::Platform::Detail {

namespace {

// SDL's text events hold at most 31 bytes.
constexpr std::size_t kTextChunk = sizeof(SDL_TextInputEvent::text) - 1;

// The words are cut at blanks, which suits the verbs with fixed arguments; rest keeps the inner
// spacing that the words lose, for the text command.
struct Command {
  std::vector<std::string> words;
  std::string rest;  // everything after the first word, as written
};

Command Split(const std::string& line) {
  Command command;
  std::istringstream stream(line);
  std::string word;
  while (stream >> word) command.words.push_back(word);
  const std::size_t start = line.find_first_not_of(" \t");
  const std::size_t afterFirst = start == std::string::npos ? std::string::npos : line.find_first_of(" \t", start);
  // Only the one blank after the first word is dropped: "text" followed by two blanks and "hi"
  // leaves " hi". A line of one word leaves rest empty.
  if (afterFirst != std::string::npos) command.rest = line.substr(afterFirst + 1);
  return command;
}

bool ToInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [next, failure] = std::from_chars(text.data(), end, value);
  // The number must fill the entire word: "12x" stops at the x and fails, as do an empty word,
  // "+5" and a value too large for an int.
  return failure == std::errc() && next == end;
}

// Builds the events of one command; throws the error text.
class CCommandReader {
public:
  CCommandReader(const WindowRecord& window, std::vector<SDL_Event>& events) : m_window(window), m_events(events) {}

  void Read(const Command& command) {
    const std::vector<std::string>& words = command.words;
    // This needs at least one word: at(0) on an empty command would throw std::out_of_range, which
    // ParseInputCommand does not catch, so it refuses such a command beforehand.
    const std::string& verb = words.at(0);
    if (verb == "move") return Move(words);
    if (verb == "button") return Button(words);
    if (verb == "wheel") return Wheel(words);
    if (verb == "key") return Key(words);
    if (verb == "text") return Text(command.rest);
    if (verb == "focus") return Focus(words);
    if (verb == "close") return WindowEvent(SDL_WINDOWEVENT_CLOSE, words, 1);
    throw std::string("unknown command <" + verb + ">");
  }

private:
  // The counts include the verb, so "move 10 20" has three words.
  static void Expect(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
    if (words.size() < least || words.size() > most) throw std::string("wrong number of arguments");
  }
  static int Number(const std::string& text) {
    int value = 0;
    if (!ToInt(text, value)) throw std::string("<" + text + "> is not a number");
    return value;
  }

  // The reference points into the vector and holds only until the next Add, which may move the
  // events; finish one event before starting another.
  SDL_Event& Add(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.common.timestamp = GetTickMilliseconds();
    m_events.push_back(event);
    return m_events.back();
  }
  // Any two positions a script names have a difference: it is made wide and clamped.
  static int Difference(int a, int b) { return ClampedCast<int>(std::int64_t{a} - b); }
  int ClientX() const { return Difference(InputState().cursor.x, m_window.x); }
  int ClientY() const { return Difference(InputState().cursor.y, m_window.y); }

  void Move(const std::vector<std::string>& words) {
    Expect(words, 3, 3);
    const int x = Number(words[1]);
    const int y = Number(words[2]);
    SDL_MouseMotionEvent& motion = Add(SDL_MOUSEMOTION).motion;
    motion.windowID = m_window.nativeId;
    motion.x = x;
    motion.y = y;
    // x is relative to the window, the stored cursor to the screen. With the window at 100 and the
    // cursor at 130, ClientX is 30, so a move to 50 gives a relative motion of 20.
    motion.xrel = Difference(x, ClientX());
    motion.yrel = Difference(y, ClientY());
    const std::uint32_t held = InputState().MouseKeys();
    motion.state = ((held & MK_LBUTTON) != 0 ? SDL_BUTTON_LMASK : 0u) |
                   ((held & MK_MBUTTON) != 0 ? SDL_BUTTON_MMASK : 0u) |
                   ((held & MK_RBUTTON) != 0 ? SDL_BUTTON_RMASK : 0u);
  }

  void Button(const std::vector<std::string>& words) {
    Expect(words, 3, 4);
    const bool down = words[1] == "down";
    if (!down && words[1] != "up") throw std::string("<" + words[1] + "> is neither down nor up");
    // Zero marks an unknown name, as SDL numbers its buttons from 1.
    Uint8 button = 0;
    if (words[2] == "left") button = SDL_BUTTON_LEFT;
    if (words[2] == "middle") button = SDL_BUTTON_MIDDLE;
    if (words[2] == "right") button = SDL_BUTTON_RIGHT;
    if (button == 0) throw std::string("<" + words[2] + "> is no mouse button");
    const int clicks = words.size() == 4 ? Number(words[3]) : 1;
    // The event keeps the count in a Uint8, where 256 would wrap to 0.
    if (clicks < 1 || clicks > 255) throw std::string("clicks must lie in 1 .. 255");
    SDL_MouseButtonEvent& event = Add(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP).button;
    event.windowID = m_window.nativeId;
    event.button = button;
    event.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.clicks = static_cast<Uint8>(clicks);
    event.x = ClientX();
    event.y = ClientY();
  }

  void Wheel(const std::vector<std::string>& words) {
    Expect(words, 2, 2);
    SDL_MouseWheelEvent& wheel = Add(SDL_MOUSEWHEEL).wheel;
    wheel.windowID = m_window.nativeId;
    // A bad number throws after the event was added; the half-filled event goes no further, as
    // ParseInputCommand drops its temporary list on failure.
    wheel.y = Number(words[1]);
    wheel.preciseY = static_cast<float>(wheel.y);
    wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.mouseX = ClientX();
    wheel.mouseY = ClientY();
  }

  void Key(const std::vector<std::string>& words) {
    Expect(words, 3, 3);
    const std::string& how = words[1];
    if (how != "down" && how != "up" && how != "repeat") throw std::string("<" + how + "> is not down, up or repeat");
    std::string name = words[2];
    // Words hold no blanks, so an underscore stands for one: "Left_Shift" is looked up as "Left
    // Shift".
    for (char& c : name) c = c == '_' ? ' ' : c;
    const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) throw std::string("<" + words[2] + "> is no key");
    SDL_KeyboardEvent& key = Add(how == "up" ? SDL_KEYUP : SDL_KEYDOWN).key;
    key.windowID = m_window.nativeId;
    key.state = how == "up" ? SDL_RELEASED : SDL_PRESSED;
    key.repeat = how == "repeat" ? 1 : 0;
    key.keysym.scancode = scancode;
    key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
  }

  // Split where a character starts, so that no chunk ends inside one.
  void Text(const std::string& text) {
    if (text.empty()) throw std::string("no text");
    std::size_t start = 0;
    while (start < text.size()) {
      // 40 ASCII bytes make chunks of 31 and 9. If byte 31 continues a character begun at byte 30,
      // the chunk ends at 30 instead. Stopping at start + 1 leaves at least one byte in each
      // chunk, so the loop ends even on malformed text.
      std::size_t end = std::min(text.size(), start + kTextChunk);
      while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      SDL_TextInputEvent& event = Add(SDL_TEXTINPUT).text;
      event.windowID = m_window.nativeId;
      text.copy(event.text, end - start, start);
      event.text[end - start] = '\0';
      start = end;
    }
  }

  void Focus(const std::vector<std::string>& words) {
    Expect(words, 2, 2);
    if (words[1] != "in" && words[1] != "out") throw std::string("<" + words[1] + "> is neither in nor out");
    WindowEvent(words[1] == "in" ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST, words, 2);
  }

  void WindowEvent(SDL_WindowEventID what, const std::vector<std::string>& words, std::size_t count) {
    Expect(words, count, count);
    SDL_WindowEvent& event = Add(SDL_WINDOWEVENT).window;
    event.windowID = m_window.nativeId;
    event.event = static_cast<Uint8>(what);
  }

  const WindowRecord& m_window;
  std::vector<SDL_Event>& m_events;
};

}  // namespace

bool ParseInputCommand(const std::string& command, std::vector<SDL_Event>& events, std::string& error) {
  const Command split = Split(command);
  if (split.words.empty()) {
    error = "empty command";
    return false;
  }
  const WindowRecord* window = Registry().First();
  if (window == nullptr) {
    error = "no window to send input to";
    return false;
  }
  std::vector<SDL_Event> made;
  try {
    CCommandReader(*window, made).Read(split);
  } catch (const std::string& failure) {
    error = failure;
    return false;
  }
  events.insert(events.end(), made.begin(), made.end());
  return true;
}

}  // namespace Varnoth::Platform::Detail
