/*
 * Starts a private Xvfb server, and openbox on it when asked, then answers questions about its
 * windows over one xcb connection and types into it by running xdotool. Construction brings up the
 * server, the connection and the manager in that order, because each needs the one before it; a
 * failed step leaves its reason in `falha_`. The queries share `conexao_` and `raiz_` and ask the
 * server afresh on each call, so an answer holds only for the moment it was given. Searches walk
 * the root's children and go through `Cliente` to get from a manager's frame to the window inside.
 * A lost reply, such as that of a window already destroyed, comes back as null and becomes 0,
 * false or an empty value.
 */
#include "TelaVirtual.h"

#include "harness/Espera.h"

#include <QtCore/QStandardPaths>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// xcb hands out replies and errors as malloc'd memory the caller must free, so the deleter is
// `free` and not `delete`.
template <class T> using Resposta = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Resposta<T> Guarda(T* resposta)
{
    return Resposta<T>(resposta, &std::free);
}

struct Retangulo {
    int x, y, largura, altura;
    // The comparisons are strict, so rectangles that only touch do not cross: with x 0 and width
    // 100 against x 100, `r.x < x + largura` is 100 < 100, false.
    bool Cruza(const Retangulo& r) const
    {
        return x < r.x + r.largura && r.x < x + largura && y < r.y + r.altura && r.y < y + altura;
    }
};

// Asks first and forces second, each wait bounded by `kLimiteEsperaMs`. A process that never
// started or already ended is left alone.
void Encerra(QProcess& processo)
{
    if (processo.state() == QProcess::NotRunning)
        return;
    processo.terminate();
    if (!processo.waitForFinished(kLimiteEsperaMs)) {
        // A process held by SIGSTOP does not act on the polite request until it is continued, but
        // a kill ends it even while stopped.
        processo.kill();
        processo.waitForFinished(kLimiteEsperaMs);
    }
}

} // namespace

// Looks each program up in the PATH. It is static, so a test can ask before it builds a display.
QStringList TelaVirtual::Faltam(bool comGerenciador)
{
    QStringList programas{QStringLiteral("Xvfb"), QStringLiteral("xdotool")};
    if (comGerenciador)
        programas << QStringLiteral("openbox");
    QStringList faltam;
    for (const QString& p : programas)
        if (QStandardPaths::findExecutable(p).isEmpty())
            faltam << p;
    return faltam;
}

TelaVirtual::TelaVirtual(bool comGerenciador) : comGerenciador_(comGerenciador)
{
    // A failed start stops the server at once, while the object stays alive so that `falha_` can
    // be read.
    if (!Serve())
        Encerra(servidor_);
}

bool TelaVirtual::Serve()
{
    // The server writes the number of the free display it took on its standard output, so
    // runs side by side never race for one.
    servidor_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray numero;
    // The number may arrive in pieces, so only the newline tells that it is whole; stopping
    // earlier could take "1" for "12". "12\n" then becomes the display ":12".
    while (!numero.endsWith('\n')) {
        // False both when the time runs out and when the server dies first; its error output then
        // goes into the message.
        if (!servidor_.waitForReadyRead(kLimiteEsperaMs)) {
            falha_ = QStringLiteral("o Xvfb não informou o seu display: ")
                     + QString::fromLocal8Bit(servidor_.readAllStandardError());
            return false;
        }
        numero += servidor_.readAllStandardOutput();
    }
    display_ = u':' + QString::fromLatin1(numero.trimmed());
    conexao_ = xcb_connect(display_.toLatin1().constData(), nullptr);
    // `xcb_connect` returns an object even when it fails, never null, so the error has to be asked
    // for. The destructor disconnects that object too.
    if (xcb_connection_has_error(conexao_)) {
        falha_ = QStringLiteral("sem conexão com o display ") + display_;
        return false;
    }
    raiz_ = xcb_setup_roots_iterator(xcb_get_setup(conexao_)).data->root;
    if (!comGerenciador_)
        return DesligaRepeticao();
    // `Ambiente` reads `display_`, so this must come after the server has given its number.
    gerenciador_.setProcessEnvironment(Ambiente());
    gerenciador_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    const uint32_t suporte = Atomo("_NET_SUPPORTING_WM_CHECK");
    // The manager has no ready signal on its output; it sets this property on the root window once
    // it manages the display, so the property is polled until it holds a value.
    const bool serve = AguardaCondicao([&] {
        const auto r = Guarda(xcb_get_property_reply(
            conexao_, xcb_get_property(conexao_, 0, raiz_, suporte, XCB_ATOM_WINDOW, 0, 1), nullptr));
        return r && xcb_get_property_value_length(r.get()) > 0;
    });
    if (!serve) {
        falha_ = QStringLiteral("o openbox não passou a gerir o display ") + display_;
        return false;
    }
    return DesligaRepeticao();
}

bool TelaVirtual::DesligaRepeticao()
{
    if (SemRepeticao())
        return true;
    falha_ = QStringLiteral("o display %1 não desligou a repetição das teclas").arg(display_);
    return false;
}

// A key held past the repeat delay repeats. xdotool on a starved machine may release a key
// only after that delay, so a digit typed once can reach the program more than once (the
// operator's code "00001" was refused as not found); a typist's keys do not hang, so this
// display does not repeat them. The window manager turns the repeat on again as it starts,
// so the keys are checked before each typing too.
bool TelaVirtual::SemRepeticao() const
{
    // Without a reply the state is unknown, and the code goes on to turn the repeat off anyway.
    const auto controle = Guarda(xcb_get_keyboard_control_reply(conexao_, xcb_get_keyboard_control(conexao_), nullptr));
    if (controle && !controle->global_auto_repeat)
        return true;
    const uint32_t desligada = XCB_AUTO_REPEAT_MODE_OFF;
    // The checked request yields an error or null, so null means success. Waiting for that answer
    // also ensures the server has handled the change before xdotool sends a key.
    return !Guarda(xcb_request_check(
        conexao_, xcb_change_keyboard_control_checked(conexao_, XCB_KB_AUTO_REPEAT_MODE, &desligada)));
}

TelaVirtual::~TelaVirtual()
{
    // Null when `Serve` gave up before connecting. The connection closes while the server still
    // runs, and the manager ends before the server it depends on.
    if (conexao_)
        xcb_disconnect(conexao_);
    Encerra(gerenciador_);
    Encerra(servidor_);
}

QProcessEnvironment TelaVirtual::Ambiente() const
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), display_);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return ambiente;
}

uint32_t TelaVirtual::Atomo(const char* nome) const
{
    // The 0 makes the server create an atom that does not exist yet, so a name can be looked up
    // before any program has used it.
    const auto r = Guarda(xcb_intern_atom_reply(
        conexao_, xcb_intern_atom(conexao_, 0, static_cast<uint16_t>(std::strlen(nome)), nome), nullptr));
    return r ? r->atom : uint32_t(XCB_ATOM_NONE);
}

QString TelaVirtual::Nome(uint32_t janela) const
{
    // The UTF-8 title goes first and the older property serves only when that one is missing or
    // empty. The 256 counts 32-bit units, so at most 1024 bytes of a title are read.
    for (const uint32_t propriedade : {Atomo("_NET_WM_NAME"), uint32_t(XCB_ATOM_WM_NAME)}) {
        const auto r = Guarda(xcb_get_property_reply(
            conexao_, xcb_get_property(conexao_, 0, janela, propriedade, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (r && xcb_get_property_value_length(r.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                     xcb_get_property_value_length(r.get()));
    }
    return {};
}

bool TelaVirtual::Mapeada(uint32_t janela) const
{
    const auto r =
        Guarda(xcb_get_window_attributes_reply(conexao_, xcb_get_window_attributes(conexao_, janela), nullptr));
    // Viewable asks that the window and all its ancestors be mapped; a mapped window inside an
    // unmapped frame counts as not mapped.
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool TelaVirtual::TemFoco(uint32_t janela) const
{
    // The focus may sit on a child of the window asked about, so the walk climbs from the focused
    // window through its parents until it meets `janela` or reaches the root.
    const auto foco = Guarda(xcb_get_input_focus_reply(conexao_, xcb_get_input_focus(conexao_), nullptr));
    uint32_t w = foco ? foco->focus : 0;
    // With the focus on the pointer's root, the keys go to the window under the pointer.
    if (w == XCB_INPUT_FOCUS_POINTER_ROOT) {
        const auto ponteiro = Guarda(xcb_query_pointer_reply(conexao_, xcb_query_pointer(conexao_, raiz_), nullptr));
        // `child` is the root's child under the pointer, or 0 over the bare background; `Cliente`
        // then finds no name and gives 0, so the loop does not run.
        w = ponteiro ? Cliente(ponteiro->child, 3) : 0;
    }
    for (; w != 0 && w != raiz_;) {
        if (w == janela)
            return true;
        const auto arvore = Guarda(xcb_query_tree_reply(conexao_, xcb_query_tree(conexao_, w), nullptr));
        w = arvore ? arvore->parent : 0;
    }
    return false;
}

// The named window at or under `janela`: a window manager's frame holds the client's window
// a level or two down.
uint32_t TelaVirtual::Cliente(uint32_t janela, int profundidade) const
{
    if (!Nome(janela).isEmpty())
        return janela;
    // The depth bounds the descent: callers pass 3, which covers the starting window and three
    // levels below it.
    if (profundidade == 0)
        return 0;
    const auto arvore = Guarda(xcb_query_tree_reply(conexao_, xcb_query_tree(conexao_, janela), nullptr));
    if (!arvore)
        return 0;
    const xcb_window_t* filhas = xcb_query_tree_children(arvore.get());
    // The server lists children bottom to top, so going backwards tries the topmost branch first.
    for (int i = xcb_query_tree_children_length(arvore.get()) - 1; i >= 0; --i)
        if (const uint32_t c = Cliente(filhas[i], profundidade - 1))
            return c;
    return 0;
}

uint32_t TelaVirtual::Janela(const QString& titulo, bool sobreAsOutras) const
{
    return Procura(titulo, sobreAsOutras, true);
}

uint32_t TelaVirtual::NaoMapeada(const QString& titulo) const
{
    return Procura(titulo, false, false);
}

// Goes through the root's children bottom to top, so among windows with the same title the lowest
// that fits is returned.
uint32_t TelaVirtual::Procura(const QString& titulo, bool sobreAsOutras, bool mapeada) const
{
    const auto arvore = Guarda(xcb_query_tree_reply(conexao_, xcb_query_tree(conexao_, raiz_), nullptr));
    if (!arvore)
        return 0;
    const uint32_t estado = Atomo("_NET_WM_STATE");
    const uint32_t acima = Atomo("_NET_WM_STATE_ABOVE");
    const xcb_window_t* filhas = xcb_query_tree_children(arvore.get());
    for (int i = 0; i < xcb_query_tree_children_length(arvore.get()); ++i) {
        const uint32_t c = Cliente(filhas[i], 3);
        // `mapeada` must match exactly: asking for an unmapped window passes over a mapped one
        // with the same title.
        if (!c || Nome(c) != titulo || Mapeada(c) != mapeada)
            continue;
        if (!sobreAsOutras)
            return c;
        const auto r = Guarda(
            xcb_get_property_reply(conexao_, xcb_get_property(conexao_, 0, c, estado, XCB_ATOM_ATOM, 0, 32), nullptr));
        if (!r)
            continue;
        const auto* estados = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
        // The length is in bytes and an atom takes 4, so 12 bytes are 3 states. A window without
        // the property has length 0 and is passed over.
        for (int k = 0; k < xcb_get_property_value_length(r.get()) / 4; ++k)
            if (estados[k] == acima)
                return c;
    }
    return 0;
}

QString TelaVirtual::Descreve() const
{
    const auto arvore = Guarda(xcb_query_tree_reply(conexao_, xcb_query_tree(conexao_, raiz_), nullptr));
    if (!arvore)
        return QStringLiteral("o display não responde");
    QStringList janelas;
    const xcb_window_t* filhas = xcb_query_tree_children(arvore.get());
    for (int i = 0; i < xcb_query_tree_children_length(arvore.get()); ++i) {
        const uint32_t c = Cliente(filhas[i], 3);
        if (c && Mapeada(c))
            janelas
                << QStringLiteral("\"%1\"%2").arg(Nome(c), TemFoco(c) ? QStringLiteral(" (com o foco)") : QString());
    }
    return QStringLiteral("janelas, de baixo para cima: ") + janelas.join(QStringLiteral(", "));
}

QString TelaVirtual::Encoberta(uint32_t janela) const
{
    // The window's own top-level window: itself, or the frame around it.
    uint32_t topo = janela;
    // Stacking can be compared only between children of the root, so this climbs until the parent
    // is the root. Without a manager the window itself is usually that child, and the loop ends on
    // its first pass.
    for (;;) {
        const auto arvore = Guarda(xcb_query_tree_reply(conexao_, xcb_query_tree(conexao_, topo), nullptr));
        if (!arvore)
            return QStringLiteral("a janela sumiu");
        if (arvore->parent == raiz_)
            break;
        topo = arvore->parent;
    }
    const auto retangulo = [this](uint32_t w) -> std::optional<Retangulo> {
        const auto g = Guarda(xcb_get_geometry_reply(conexao_, xcb_get_geometry(conexao_, w), nullptr));
        if (!g)
            return std::nullopt;
        // The server's width and height leave out the border, which lies on both sides: width 100
        // with a border of 2 covers 104.
        const int borda = 2 * g->border_width;
        return Retangulo{g->x, g->y, g->width + borda, g->height + borda};
    };
    const std::optional<Retangulo> propria = retangulo(topo);
    const auto arvore = Guarda(xcb_query_tree_reply(conexao_, xcb_query_tree(conexao_, raiz_), nullptr));
    if (!propria || !arvore)
        return QStringLiteral("a janela sumiu");
    // Bottom to top: what comes after the window lies over it.
    const xcb_window_t* filhas = xcb_query_tree_children(arvore.get());
    const int n = xcb_query_tree_children_length(arvore.get());
    int i = 0;
    while (i < n && filhas[i] != topo)
        ++i;
    // The first step skips the window itself.
    for (++i; i < n; ++i) {
        const std::optional<Retangulo> outra = retangulo(filhas[i]);
        // Unmapped windows keep a place in the stack but hide nothing, so they do not count.
        if (Mapeada(filhas[i]) && outra && outra->Cruza(*propria)) {
            const uint32_t cliente = Cliente(filhas[i], 3);
            return QStringLiteral("a janela \"%1\" está sobre ela").arg(cliente ? Nome(cliente) : QStringLiteral("?"));
        }
    }
    return {};
}

QImage TelaVirtual::Imagem(uint32_t janela) const
{
    const auto g = Guarda(xcb_get_geometry_reply(conexao_, xcb_get_geometry(conexao_, janela), nullptr));
    if (!g)
        return {};
    // The server refuses the image of a window that is not viewable, which gives a null reply and
    // so a null `QImage`.
    const auto r = Guarda(xcb_get_image_reply(
        conexao_, xcb_get_image(conexao_, XCB_IMAGE_FORMAT_Z_PIXMAP, janela, 0, 0, g->width, g->height, ~0u), nullptr));
    // A 24-bit display keeps a pixel in 32 bits, blue first, as QImage's RGB32 does.
    if (!r || r->depth != 24 || xcb_get_image_data_length(r.get()) != int(g->width) * g->height * 4)
        return {};
    QImage imagem(g->width, g->height, QImage::Format_RGB32);
    const uint8_t* dados = xcb_get_image_data(r.get());
    // The length check above shows the rows are packed at width * 4 bytes: 100 by 50 must give
    // exactly 20000.
    for (int y = 0; y < g->height; ++y)
        std::memcpy(imagem.scanLine(y), dados + y * g->width * 4, size_t(g->width) * 4);
    return imagem;
}

void TelaVirtual::PausaGerenciador(bool pausa)
{
    // `processId` is 0 for a process that is not running, and `kill` with 0 would signal the
    // test's own process group.
    if (gerenciador_.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(gerenciador_.processId()), pausa ? SIGSTOP : SIGCONT);
}

bool TelaVirtual::TemPropriedade(uint32_t janela, const char* nome) const
{
    // A length of 0 asks for no data, only the type, which is none when the property does not
    // exist. A property that is present but empty therefore counts.
    const auto r = Guarda(xcb_get_property_reply(
        conexao_, xcb_get_property(conexao_, 0, janela, Atomo(nome), XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return r && r->type != XCB_ATOM_NONE;
}

void TelaVirtual::Teclas(const QStringList& teclas) const
{
    Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + teclas);
}

void TelaVirtual::Digita(const QString& texto) const
{
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), texto});
}

// Blocks until xdotool ends or the limit passes, and reports neither outcome; callers learn the
// effect by looking at the display. No shell is involved, so spaces and quotes in the text arrive
// unchanged.
void TelaVirtual::Xdotool(const QStringList& argumentos) const
{
    SemRepeticao();
    QProcess xdotool;
    xdotool.setProcessEnvironment(Ambiente());
    xdotool.start(QStringLiteral("xdotool"), argumentos);
    xdotool.waitForFinished(kLimiteEsperaMs);
}
