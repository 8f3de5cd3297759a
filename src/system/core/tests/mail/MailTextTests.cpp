/*
 * Checks the text rules that keep a mail's lines intact: line ends and full stops in the body,
 * values for headers and addresses, attachment names and base64 lines. The functions are called
 * directly with no connection, so each table row is one input and its exact result.
 */
#include <gtest/gtest.h>

#include <string>

#include "mail/MailText.h"
#include "support/ErrorText.h"

namespace MailText = Varnoth::Core::MailText;

namespace {

// A full stop that starts a line is doubled, since a line holding one alone ends the mail's data.
// This has to count lines after their ends are mended: "a\n.\nb" has no CR LF, yet its stop starts
// a line.
TEST(MailTextTest, TextLinesEndInCrLfAndNoLineEndsTheData) {
  struct Case {
    std::string text;
    std::string lines;
  } cases[] = {
      {"plain", "plain"},
      {"one\r\ntwo", "one\r\ntwo"},
      {"one\ntwo\rthree", "one\r\ntwo\r\nthree"},  // bare LF and bare CR
      {"one\n\rtwo", "one\r\n\r\ntwo"},            // LF then CR is two line ends
      {".", ".."},
      {".first\r\n.\r\nlast.", "..first\r\n..\r\nlast."},
      {"a\n.\nb", "a\r\n..\r\nb"},                  // an end of data made of bare line feeds
      {"a\r\n.\rb", "a\r\n..\r\nb"},
      {"not.at.start\r\n", "not.at.start\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MailText::ToDataLines(c.text), c.lines) << c.text;
}

TEST(MailTextTest, ValuesThatWouldBreakALineAreRefused) {
  struct Case {
    std::string value;
    bool address;
    std::string error;
  } cases[] = {
      {"Crash\r\nBcc: everyone@example.test", false, "Line break or zero byte in the mail's value"},
      {"Crash\n", false, "Line break or zero byte in the mail's value"},
      {"Crash\r", false, "Line break or zero byte in the mail's value"},
      {std::string("Crash\0report", 12), false, "Line break or zero byte in the mail's value"},
      {"a@b.test>\r\nRCPT TO:<c@d.test", true, "Line break or zero byte in the mail's value"},
      {"a@b.test> SIZE=1", true, "Angle bracket in the mail's value"},
      {"<a@b.test", true, "Angle bracket in the mail's value"},
      {"Name <a@b.test>", false, "<no error>"},
      {"a@b.test", true, "<no error>"},
      {"", true, "<no error>"},
  };
  for (const Case& c : cases) {
    std::string error = ErrorOf([&] {
      if (c.address) {
        MailText::CheckAddress(c.value, "value");
      } else {
        MailText::CheckHeaderValue(c.value, "value");
      }
    });
    EXPECT_EQ(error, c.error) << c.value;
  }
}

// Both kinds of slash separate path components.
TEST(MailTextTest, AttachmentNamesAreTheLastPathComponentQuotedSafely) {
  EXPECT_EQ(MailText::AttachmentName("Dumps/12.Mar.2024 10.11.12.dmp"), "12.Mar.2024 10.11.12.dmp");
  EXPECT_EQ(MailText::AttachmentName("Dumps\\old\\crash.dmp"), "crash.dmp");
  EXPECT_EQ(MailText::AttachmentName("log.txt"), "log.txt");
  EXPECT_EQ(MailText::QuoteParameter("say \"hi\" \\ bye"), "say \\\"hi\\\" \\\\ bye");
}

// 136 characters are the base64 text of 100 bytes. An exact 72 gets one line end and no empty line
// after it.
TEST(MailTextTest, Base64TextIsBrokenInto72CharacterLines) {
  std::string text(136, 'A');
  EXPECT_EQ(MailText::BreakBase64Lines(text.data(), text.size()),
            std::string(72, 'A') + "\r\n" + std::string(64, 'A') + "\r\n");
  EXPECT_EQ(MailText::BreakBase64Lines(text.data(), 72), std::string(72, 'A') + "\r\n");
  EXPECT_EQ(MailText::BreakBase64Lines(text.data(), 0), "");
}

}  // namespace
