// The floor of a rendered crawl: COUNT pages (/p/0.html … of the address's site) loaded in JOBS
// engine pages of one private profile, each page's next load started when its last one finished,
// nothing read from them. Set up as sitelark-cli-engine sets itself up.
//
// Usage: bench_engineload ORIGIN COUNT JOBS
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_engineload ORIGIN COUNT JOBS\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString origin = QString::fromLocal8Bit(argv[1]);
    const int count = std::atoi(argv[2]);
    const int jobs = std::max(1, std::atoi(argv[3]));

    QWebEngineProfile profile;
    std::vector<std::unique_ptr<QWebEnginePage>> pages;
    int next = 0, done = 0;
    for (int i = 0; i < jobs; ++i) {
        pages.push_back(std::make_unique<QWebEnginePage>(&profile));
        QWebEnginePage *page = pages.back().get();
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [&, page](bool) {
            if (++done == count)
                return QCoreApplication::quit();
            if (next < count)
                page->load(QUrl(origin + QStringLiteral("/p/%1.html").arg(next++)));
        });
        if (next < count)
            page->load(QUrl(origin + QStringLiteral("/p/%1.html").arg(next++)));
    }
    const int status = app.exec();
    pages.clear();
    return status;
}
