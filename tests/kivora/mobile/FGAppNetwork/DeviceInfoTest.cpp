/*
 * Checks the device record and, above all, where its id comes from: the platform extension if it
 * answers, else the id file in private storage, else new random digits. DeviceInfo is used through
 * static calls that keep what they learned, so a test that wants the file read again calls
 * restart() first. The tests look at the id file directly, which tells a stored id from one that
 * lives in memory only.
 */
#include "UnitTestFixture.h"

#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"
#include "platform/files/Files.h"

#include <filesystem>
#include <fstream>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;

class DeviceInfoTest : public NetworkUnitTest {
protected:
    void writeIdFile(const std::string& bytes) {
        // Binary mode puts the NUL, newline and 0xA0 bytes of the cases on disk unchanged, and the
        // stream closes at the end of this method, before DeviceInfo reads the file.
        std::ofstream out(storagePath() / DeviceInfo::ID_FILE, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::optional<std::string> idFile() {
        return platform::Files::readFile(storagePath() / DeviceInfo::ID_FILE);
    }
};

TEST_F(DeviceInfoTest, WithoutTheExtensionAFreshInstallWritesATenDigitIdThatTheNextRunReadsBack) {
    std::string id = DeviceInfo::deviceId();
    ASSERT_EQ(id.size(), 10u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(idFile(), id);

    // Without the restart the second call could pass on a remembered id and prove nothing about
    // the file.
    restart();
    EXPECT_EQ(DeviceInfo::deviceId(), id);
}

TEST_F(DeviceInfoTest, TheIdFileGivesItsFirstTenCharactersOrIsMadeAnewWhenItHoldsFewer) {
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::string> expected; // none: a new id
    };
    // Ten characters are counted before the text is turned into UTF-8: "caf\xE9" plus "123456" is
    // ten bytes in the file and eleven in the result. Length alone is not enough, since ten
    // blanks, ten no-break spaces or "12345" padded with control characters to ten also lead to a
    // new id. Blanks around real characters stay part of the id.
    const Case cases[] = {
        {"exactly ten", "ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"longer", "1234567890tail\n", "1234567890"},
        {"Latin-1 bytes",
         "caf\xE9"
         "123456",
         "caf\xC3\xA9"
         "123456"},
        {"too short", "12345", std::nullopt},
        {"empty", "", std::nullopt},
        {"control characters", std::string("12345\n\0\0\0\0", 10), std::nullopt},
        {"blanks", "          ", std::nullopt},
        {"no-break spaces", std::string(10, '\xA0'), std::nullopt},
        {"blanks around an id", " 12345678 ", " 12345678 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        writeIdFile(c.content);
        std::string id = DeviceInfo::deviceId();
        if (c.expected) {
            EXPECT_EQ(id, *c.expected);
            EXPECT_EQ(idFile(), c.content) << "an existing usable file is never rewritten";
        } else {
            EXPECT_EQ(id.size(), 10u);
            EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
            EXPECT_EQ(idFile(), id);
        }
    }
}

TEST_F(DeviceInfoTest, AFolderInPlaceOfTheIdFileStillGivesAnIdForTheRun) {
    // A directory of that name can be neither read nor written as a file, so both the lookup and
    // the save fail here.
    std::filesystem::create_directory(storagePath() / DeviceInfo::ID_FILE);
    EXPECT_EQ(DeviceInfo::deviceId().size(), 10u);
}

TEST_F(DeviceInfoTest, RandomIdsTakeTheDigitsAfterThePointPaddedToTen) {
    // The digits are those of plain decimal notation, filled with zeros on the right and cut at
    // ten. So 1e-7 must be treated as 0.0000001, which gives "0000001" and then "000"; an exponent
    // form of the number would yield other digits.
    const std::pair<double, const char*> cases[] = {
        {0.12345, "1234500000"}, {0.123456789012345, "1234567890"}, {0.5, "5000000000"}, {1e-7, "0000001000"},
        {0.0, "0000000000"},
    };
    for (const auto& [fraction, id] : cases)
        EXPECT_EQ(DeviceInfo::getRandomId(fraction), id) << fraction;
}

TEST_F(DeviceInfoTest, TheOperatingSystemCodeComesFromTheRuntimeTextInIosQnxAndroidOrder) {
    // Two texts hold "AND" as well as another mark, so they fail if Android is looked for first.
    const std::pair<const char*, int> cases[] = {
        {"AND 13", DeviceInfo::ANDROID},
        {"IOS 16.0 AND", DeviceInfo::IOS},
        {"QNX 10 AND", DeviceInfo::BLACKBERRY},
        {"Linux 6.1", DeviceInfo::UNKNOWN},
        {"", DeviceInfo::UNKNOWN},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(DeviceInfo::osFor(text), code) << text;
}

TEST_F(DeviceInfoTest, TheRecordDescribesTheDeviceAndTwoRecordsAreEqual) {
    facts->setScreenSize(1280, 800);
    facts->setDpi(239.6);
    facts->setLanguage("DE");
    facts->setOperatingSystem("AND 13");
    facts->setDescriptor({"air.com.kivora.Lumenfind.lumenfind", "2.1.0"});

    json record = DeviceInfo::getInfoObject();
    EXPECT_EQ(record["model"], nullptr);
    EXPECT_EQ(record["country"], nullptr);
    EXPECT_EQ(record["screen_resolution"], json({{"xRes", 1280}, {"yRes", 800}}));
    EXPECT_EQ(record["os_code"], 0);
    EXPECT_EQ(record["os_version"], 0);
    EXPECT_EQ(record["app_version"], "2.1.0");
    EXPECT_EQ(record["language"], "de");
    EXPECT_EQ(record["dpi"], 240);
    EXPECT_EQ(record["uuid"].get<std::string>().size(), 10u);
    EXPECT_EQ(record.size(), 9u);
    // Equality also covers the uuid: the random id made for the first record must be kept for the
    // second.
    EXPECT_EQ(DeviceInfo::getInfoObject(), record);
}

TEST_F(DeviceInfoTest, TheExtensionGivesIdModelAndCountryAndIsAskedAgainUntilItAnswers) {
    auto extension = installDeviceExtension();
    // The empty model text counts as no answer. It must not be remembered, or the later "Nook HD"
    // would never be seen.
    extension->answers = {{"getDeviceId", "ext-id-1"}, {"getDeviceModel", ""}};
    EXPECT_EQ(DeviceInfo::deviceId(), "ext-id-1");
    EXPECT_FALSE(std::filesystem::exists(storagePath() / DeviceInfo::ID_FILE));
    EXPECT_EQ(DeviceInfo::getModel(), std::nullopt);

    extension->answers["getDeviceModel"] = "Nook HD";
    extension->answers["getCountry"] = "US";
    EXPECT_EQ(DeviceInfo::getModel(), "Nook HD");
    EXPECT_EQ(DeviceInfo::getCountry(), "US");
    extension->answers["getDeviceModel"] = "changed";
    EXPECT_EQ(DeviceInfo::getModel(), "Nook HD") << "kept once answered";
}

TEST_F(DeviceInfoTest, AFailingExtensionSendsTheIdToTheFileAndTheStoreCallSwallowsTheFailure) {
    auto extension = installDeviceExtension();
    // A failing extension is treated like an absent one for the id, so this time the file is
    // written.
    extension->failing = true;
    EXPECT_EQ(DeviceInfo::deviceId().size(), 10u);
    EXPECT_TRUE(idFile().has_value());
    EXPECT_EQ(DeviceInfo::getModel(), std::nullopt);
    EXPECT_NO_THROW(DeviceInfo::goToNookStore("9781234567890"));

    extension->failing = false;
    DeviceInfo::goToNookStore("9781234567890");
    EXPECT_EQ(extension->calls.back(),
              (std::pair<std::string, std::vector<std::string>>{"goToNookStore", {"9781234567890"}}));
}

} // namespace
} // namespace kivora::mobile::test
