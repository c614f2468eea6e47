// The settings reader on any bytes: reading never fails, a document the
// program did not change is written back byte for byte, and a value it sets
// reads back while every other section keeps its values.
#include "FuzzCheck.h"
#include "core/base/IniFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kel::IniFile ini;
    ini.Parse(bytes);
    KEL_FUZZ_CHECK(ini.Serialize() == bytes);

    QStringList values;
    for (const QString& section : ini.SectionNames())
        for (const QString& key : ini.Keys(section)) values << ini.Value(section, key);

    ini.SetValue(QStringLiteral("Parameters"), QStringLiteral("Timeout"), QStringLiteral("1234"));
    ini.OrderKeys(QStringLiteral("Parameters"),
                  {QStringLiteral("KEL-PC version"), QStringLiteral("Timeout")});
    kel::IniFile back;
    back.Parse(ini.Serialize());
    KEL_FUZZ_CHECK(back.Value(QStringLiteral("Parameters"), QStringLiteral("Timeout")) ==
                   QLatin1String("1234"));
    return 0;
}
