#include "platform/vendor_library.h"

#include "platform/regular_file.h"
#include "platform/vendor_calls.h"
#include "platform/vendor_host.h"
#include "platform/vendor_proxies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cstdio>

namespace vqs {

namespace {

constexpr qsizetype kLongestMark = 4096;

QString executableFolder() {
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

void tell(const QString& line) {
    std::fprintf(stderr, "lumiquest: %s\n", qPrintable(line));
}

// Once per subject and process: the operator of a machine without the device does not want a
// line per start of a test or per window.
void tellOnce(const QString& subject, const QString& line) {
    static QMutex mutex;
    static QSet<QString> told;
    const QMutexLocker lock(&mutex);
    if (told.contains(subject)) return;
    told.insert(subject);
    tell(line);
}

void tellMissingOnce(const QString& name, const QString& reason) {
    tellOnce(name, QStringLiteral("probe library %1 not loaded: %2")
                       .arg(VendorLibrary::fileNameOf(name), reason));
}

}  // namespace

QString vendorLibraryTroubleText(const VendorLibraryTrouble& trouble) {
    const QString file = QFileInfo(trouble.file).fileName();
    const QString path = QDir::toNativeSeparators(trouble.file);
    if (trouble.hostFault == VendorHostFault::GivenUp)
        return QStringLiteral("%1 stopped working: its library %2 failed %3 times and was given up")
            .arg(trouble.probe, path)
            .arg(kMostRestarts + 1);
    if (trouble.hostFault == VendorHostFault::StoppedWorking)
        return QStringLiteral("%1 stopped working: its library %2 ended; restarted")
            .arg(trouble.probe, path);
    if (trouble.hostFault == VendorHostFault::NotResponding)
        return QStringLiteral(
                   "%1 not responding: its library %2 did not answer within %3 ms; restarted")
            .arg(trouble.probe, path)
            .arg(kCallLimitMs);
    if (trouble.crashedLastStart)
        return QStringLiteral("%1 crashed the last start: no %2 this time")
            .arg(file, trouble.probe);
    return QStringLiteral("%1 lacks %2: no %3")
        .arg(file, trouble.missingExports.join(QStringLiteral(", ")), trouble.probe);
}

VendorLibrary::~VendorLibrary() = default;

QStringList VendorLibrary::searchFolders() {
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable(kProbeLibraryDirVariable);
    for (const QString& folder : fromEnvironment.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << QDir(folder).absolutePath();
    folders << QDir::cleanPath(executableFolder() + QStringLiteral("/../lib/lumiquest"));
    return folders;
}

bool VendorLibrary::load(const QString& name) {
    unload();
    crashedLastStart_ = false;
    missing_.clear();
    troubleFile_.clear();
    if (takeStartMark(name)) return false;
    const QString file = fileNameOf(name);
    QStringList failures;
    QString why;
    for (const QString& folder : searchFolders()) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo(path).isFile()) continue;
        if (loadFrom(path, folder, name, why)) {
            loadedFrom_ = path;
            troubleFile_ = path;
            return true;
        }
        failures << why;
    }
    // The system's search: the bare name, as the dynamic linker looks it up.
    if (loadFrom(file, QString(), name, why)) {
        troubleFile_ = why;           // where the dynamic linker found it
        setMark(name, troubleFile_);  // from now on the mark names the file itself
        return true;
    }
    failures << why;
    tellMissingOnce(name, failures.join(QStringLiteral("; ")));
    return false;
}

// Loading runs the library's own initialisers, in its host. On success `why` is the file the
// host loaded.
bool VendorLibrary::loadFrom(const QString& path, const QString& folder, const QString& name,
                             QString& why) {
    setMark(name, path);
    VendorHost& host = VendorHost::of(name, folder);
    host_ = &host;
    name_ = name;
    const std::optional<QString> loaded = host.load(name, path, why);
    if (loaded) {
        why = *loaded;
        loaded_ = true;
        return true;
    }
    why = QStringLiteral("%1: %2").arg(path, why);
    startUpDone();
    return false;
}

// A mark left behind is taken away at once: whatever happens now, the start after this one
// tries the library again.
bool VendorLibrary::takeStartMark(const QString& name) {
    if (markFolder_.isEmpty()) return false;
    const QString mark = markPath(name);
    const std::optional<QByteArray> text = readRegularFile(mark, kLongestMark);
    if (!text) return false;
    troubleFile_ = QString::fromUtf8(text->trimmed());
    if (troubleFile_.isEmpty()) troubleFile_ = fileNameOf(name);
    crashedLastStart_ = true;
    QFile::remove(mark);
    tell(QStringLiteral("probe library %1 left out: the last start ended while it was starting "
                        "(mark %2)")
             .arg(troubleFile_, QDir::toNativeSeparators(mark)));
    return true;
}

// A mark that cannot be written only costs the protection; the library is loaded all the same.
void VendorLibrary::setMark(const QString& name, const QString& path) {
    if (markFolder_.isEmpty()) return;
    const QString mark = markPath(name);
    QDir().mkpath(markFolder_);
    QFile file(mark);
    // A bare name is what the system's search was given; it has no folder yet.
    const QString named =
        path.contains(QLatin1Char('/')) ? QFileInfo(path).absoluteFilePath() : path;
    const QByteArray text = named.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        tellOnce(mark, QStringLiteral("the start-up mark %1 cannot be written: %2")
                           .arg(QDir::toNativeSeparators(mark), file.errorString()));
        return;
    }
    file.close();
    markWritten_ = mark;
}

void VendorLibrary::startUpDone() {
    if (markWritten_.isEmpty()) return;
    QFile::remove(markWritten_);
    markWritten_.clear();
}

QString VendorLibrary::markPath(const QString& name) const {
    return QDir(markFolder_).filePath(fileNameOf(name) + QLatin1String(kStartMarkSuffix));
}

QFunctionPointer VendorLibrary::resolve(const char* symbol) {
    if (!loaded_) return nullptr;
    const int call = vendor::callId(name_.toStdString(), symbol);
    const QFunctionPointer function =
        call >= 0 && host_->resolve(call) ? bindVendorProxy(*host_, call) : nullptr;
    // A library of the right name that lacks a function is the wrong version or another
    // maker's: say which export is missing, once, so the probe's absence can be explained.
    if (function == nullptr) {
        const QString file = loadedFrom_.isEmpty() ? troubleFile_ : loadedFrom_;
        if (!missing_.contains(QLatin1String(symbol))) missing_ << QLatin1String(symbol);
        tellOnce(file + QLatin1Char('\n') + QLatin1String(symbol),
                 QStringLiteral("probe library %1 lacks the export %2")
                     .arg(file, QLatin1String(symbol)));
    }
    return function;
}

std::optional<VendorLibraryTrouble> VendorLibrary::trouble() const {
    VendorLibraryTrouble trouble{{}, troubleFile_, missing_, crashedLastStart_};
    // Only the library whose call its host was in when it failed.
    if (host_ != nullptr) {
        const VendorHostIncident incident = host_->incident();
        if (incident.library == name_) trouble.hostFault = incident.fault;
    }
    if (!crashedLastStart_ && missing_.isEmpty() && trouble.hostFault == VendorHostFault::None)
        return std::nullopt;
    return trouble;
}

// The host keeps the library: the lab, or another driver, may still call it.
void VendorLibrary::unload() {
    loaded_ = false;
    loadedFrom_.clear();
}

}  // namespace vqs
