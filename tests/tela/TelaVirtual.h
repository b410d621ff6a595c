#pragma once
// A display of the test's own (Xvfb, on a display number the server picks), with a window
// manager (openbox) or without one, read the way a person looking at it sees it: which
// windows are mapped, which lies on top of which, and the pixels a window shows. Programs
// run on it get its DISPLAY; keys reach them through xdotool, as a keyboard's do.
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

class TelaVirtual {
public:
    // The programs the display needs that are not installed (scripts/setup.sh installs them).
    static QStringList Faltam(bool comGerenciador);

    // Starts the server and, when asked, the window manager, and waits until both serve.
    explicit TelaVirtual(bool comGerenciador);
    ~TelaVirtual();
    TelaVirtual(const TelaVirtual&) = delete;
    TelaVirtual& operator=(const TelaVirtual&) = delete;

    // Empty when the display serves; else what failed.
    const QString& Falha() const { return falha_; }
    // The system's environment with this DISPLAY and Qt on X11.
    QProcessEnvironment Ambiente() const;

    // A mapped window with this title (and with the "above" state when `sobreAsOutras`), 0 when
    // none. The window a client drew, not the frame a window manager put around it.
    uint32_t Janela(const QString& titulo, bool sobreAsOutras = false) const;
    // A top-level window with this title that a client made but nobody has mapped yet.
    uint32_t NaoMapeada(const QString& titulo) const;
    bool Mapeada(uint32_t janela) const;
    // The keys typed now go to this window.
    bool TemFoco(uint32_t janela) const;
    // Why the window is not on top: the mapped window that lies over part of it, as the server
    // stacks them. Empty when it is on top.
    QString Encoberta(uint32_t janela) const;
    // What the window shows, as the server holds it. Null once the window is gone.
    QImage Imagem(uint32_t janela) const;
    // What a look at the display finds: the mapped windows' titles, bottom to top, the one
    // that takes the keys marked; for a failure's message.
    QString Descreve() const;

    // Holds the window manager stopped, or lets it go on.
    void PausaGerenciador(bool pausa);
    // Whether the window carries the property `nome`.
    bool TemPropriedade(uint32_t janela, const char* nome) const;

    // Keys by their xdotool names ("Return", "F11"), and text typed key by key.
    void Teclas(const QStringList& teclas) const;
    void Digita(const QString& texto) const;

private:
    bool Serve();
    bool DesligaRepeticao();
    bool SemRepeticao() const;
    void Xdotool(const QStringList& argumentos) const;
    QString Nome(uint32_t janela) const;
    uint32_t Cliente(uint32_t janela, int profundidade) const;
    uint32_t Procura(const QString& titulo, bool sobreAsOutras, bool mapeada) const;
    uint32_t Atomo(const char* nome) const;

    bool comGerenciador_;
    QString display_;
    QString falha_;
    QProcess servidor_;
    QProcess gerenciador_;
    xcb_connection_t* conexao_ = nullptr;
    uint32_t raiz_ = 0;
};
