// The floor of the program's start: an empty window of the main window's size in a program linked
// to the same Qt libraries, the page engine's among them. At its first paint it prints
// "shown <resident kB>" and ends, as the program does with SITELARK_STARTUP_PROBE set.
//
// Usage: bench_minimalwindow [text]   (text: the window shows one line of text, as any window
// with words has to load fonts and lay text out)
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

long residentKb()
{
    long kb = -1;
    if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (kb < 0 && std::fgets(line, sizeof line, status))
            std::sscanf(line, "VmRSS: %ld", &kb);
        std::fclose(status);
    }
    return kb;
}

class Window : public QWidget
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            std::printf("shown %ld\n", residentKb());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QWidget::event(event);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.resize(363, 434);
    if (argc > 1 && QByteArrayView(argv[1]) == "text")
        (new QLabel(QStringLiteral("Поиск ссылок"), &window))->move(10, 10);
    window.show();
    return app.exec();
}
