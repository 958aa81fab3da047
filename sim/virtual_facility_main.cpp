// A facility of N virtual network monitors as a process of its own (so that what a benchmark
// measures of the program leaves the monitors' work out): prints "ready N" once they listen,
// then answers "answers" with the discovery answers sent and "queries" with the report queries
// answered; "quit" or the end of standard input ends it. Run inside a private network namespace.

#include "sim/virtual_facility.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    vqs::sim::VirtualFacility facility;
    const QString failed = count > 0 ? facility.start(count) : QStringLiteral("no monitors");
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "virtual facility: %s\n", qPrintable(failed));
        return 1;
    }
    std::printf("ready %d\n", facility.size());
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        const QString line = in.readLine().trimmed();
        if (line.isNull() || line == "quit") return QCoreApplication::quit();
        if (line == "answers") std::printf("%ld\n", facility.answersSent());
        if (line == "queries") std::printf("%ld\n", facility.reportQueries());
        std::fflush(stdout);
    });
    return app.exec();
}
