// The card's approval window as the operator sees it. The program itself runs on a display of
// the test's own, once under a window manager (openbox) and once without one, on the demo
// folder with the TEF manager stand-in approving every card. A card sale is typed as the
// operator types it; while "TRANSACAO APROVADA" shows, every look at the display must find its
// window on top of every window that overlaps it, and its text must stand out from its
// background as text on an enabled window does: the contrast is read from the pixels the
// display holds, not from the program.
//
// Then the key pressed while the till, busy with a closing the database did not take, has not
// yet shown what became of it: the till's message must stay until a key typed once it is on
// screen.
#include "TelaVirtual.h"

#include "harness/ArquivoImutavel.h"
#include "harness/BaseFolder.h"
#include "harness/DemoBaseFolder.h"
#include "harness/Espera.h"
#include "harness/TefsimProcesso.h"
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Text on an enabled window reads at 4.5:1 or more; a disabled window's grey on grey reads
// at about 1.6:1.
constexpr double kContrasteMinimo = 4.5;
// A line of bold text has hundreds of pixels in its own colour; a stray pixel is not text.
constexpr int kPontosDeTexto = 50;

double Luminancia(QRgb cor)
{
    const auto canal = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(qRed(cor)) + 0.7152 * canal(qGreen(cor)) + 0.0722 * canal(qBlue(cor));
}

double Contraste(QRgb a, QRgb b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The window's commonest colour is its background; its text is what stands out from it.
struct Aspecto {
    double contraste = 1.0; // the strongest colour against the background
    int pontosDeTexto = 0;  // pixels at the minimum contrast or above
    bool Legivel() const { return contraste >= kContrasteMinimo && pontosDeTexto >= kPontosDeTexto; }
};

Aspecto Examina(const QImage& imagem)
{
    QHash<QRgb, int> cores;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            ++cores[imagem.pixel(x, y) | 0xff000000u];
    QRgb fundo = 0;
    int maisComum = 0;
    for (auto it = cores.cbegin(); it != cores.cend(); ++it)
        if (it.value() > maisComum) {
            fundo = it.key();
            maisComum = it.value();
        }
    Aspecto aspecto;
    for (auto it = cores.cbegin(); it != cores.cend(); ++it) {
        const double c = Contraste(fundo, it.key());
        aspecto.contraste = std::max(aspecto.contraste, c);
        if (c >= kContrasteMinimo)
            aspecto.pontosDeTexto += it.value();
    }
    return aspecto;
}

// The till on the display, killed when the test ends.
class Caixa {
public:
    Caixa(const TelaVirtual& tela, const TempBaseFolder& pasta)
    {
        QProcessEnvironment ambiente = tela.Ambiente();
        ambiente.insert(QStringLiteral("VORPANE_HOME"), pasta.Path());
        programa_.setProcessEnvironment(ambiente);
        programa_.setWorkingDirectory(pasta.Path());
        programa_.setProcessChannelMode(QProcess::MergedChannels);
        programa_.start(QStringLiteral(VORPANE_PASTA_BIN "/VorpaneECF"));
    }
    ~Caixa()
    {
        programa_.kill();
        programa_.waitForFinished(kLimiteEsperaMs);
    }
    Caixa(const Caixa&) = delete;
    Caixa& operator=(const Caixa&) = delete;

    bool Vivo() const { return programa_.state() != QProcess::NotRunning; }
    // Holds the till stopped, as a loaded machine holds it, or lets it go on.
    void Pausa(bool pausa) { ::kill(static_cast<pid_t>(programa_.processId()), pausa ? SIGSTOP : SIGCONT); }
    // The till waits for input (its thread of windows in poll): whatever it was doing is done.
    bool Ocioso() const
    {
        QFile chamada(QStringLiteral("/proc/%1/syscall").arg(programa_.processId()));
        return chamada.open(QIODevice::ReadOnly) && chamada.readAll().startsWith("7 ");
    }
    QString Saida() { return QString::fromLocal8Bit(programa_.readAll()); }

private:
    QProcess programa_;
};

// Waits until the window is mapped; 0 when the till ended or the limit passed first.
uint32_t EsperaJanela(const TelaVirtual& tela, const Caixa& caixa, const QString& titulo, bool sobreAsOutras = false)
{
    uint32_t janela = 0;
    AguardaCondicao([&] { return !caixa.Vivo() || (janela = tela.Janela(titulo, sobreAsOutras)) != 0; });
    return janela;
}

// Waits until the window is mapped and takes the keys, as the operator waits for it to
// type; false when the till ended or the limit passed first.
bool EsperaTeclado(const TelaVirtual& tela, const Caixa& caixa, const QString& titulo)
{
    return AguardaCondicao([&] {
               if (!caixa.Vivo())
                   return true;
               const uint32_t janela = tela.Janela(titulo);
               return janela && tela.TemFoco(janela);
           })
           && caixa.Vivo();
}

// The operator's login, typed once the login window takes the keys; true once the sale
// screen takes them. Under a window manager on a busy machine, the code typed the moment the
// login window took the focus was seen lost whole (the code then refused as blank, in an
// "Alerta"): as an operator would, the test closes the message (F4), which puts the cursor
// back on the code, and types the login again.
bool Entra(const TelaVirtual& tela, const Caixa& caixa)
{
    for (int vez = 0; vez < 3; ++vez) {
        if (!EsperaTeclado(tela, caixa, QStringLiteral("Operador")))
            return false;
        tela.Digita(QStringLiteral("00001"));
        tela.Teclas({QStringLiteral("Return")});
        tela.Digita(QStringLiteral("1234"));
        tela.Teclas({QStringLiteral("Return")});
        bool recusado = false;
        AguardaCondicao([&] {
            recusado = tela.Janela(QStringLiteral("Alerta")) != 0;
            return recusado || !caixa.Vivo() || !tela.Janela(QStringLiteral("Operador"));
        });
        if (!recusado)
            return EsperaTeclado(tela, caixa, QStringLiteral("Vorpane ECF"));
        std::printf("login recusado, digitado de novo: %s\n", qPrintable(tela.Descreve()));
        tela.Teclas({QStringLiteral("F4")});
        AguardaCondicao([&] { return !caixa.Vivo() || !tela.Janela(QStringLiteral("Alerta")); });
    }
    return false;
}

// The screen takes an item once the start's checks are over, which nothing on it shows: keys
// typed before are lost, all of them or the first ones only. The item is typed again every
// two seconds until the program's log shows its code taken whole (a second one sold changes
// nothing here): a slow machine only types it more often than needed. As an operator would,
// the test first closes what an Enter on a code cut short opened: the product search an
// empty code opens (Escape), or the message of a code not found (F4). The closing opens on a
// sold item only, and the log says when the item thread has sold it.
bool VendeItem(const TelaVirtual& tela, const TempBaseFolder& pasta)
{
    const auto log = [&] { return pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG")); };
    QElapsedTimer desdeADigitacao;
    return AguardaCondicao([&] {
        const QByteArray lido = log();
        if (lido.contains("Finalizou a venda do item"))
            return true;
        if (lido.contains("Entrou no PExitProduto do produto 000010\r\n")
            || (desdeADigitacao.isValid() && !desdeADigitacao.hasExpired(2000)))
            return false;
        if (tela.Janela(QStringLiteral("Pesquisa de Produtos")))
            tela.Teclas({QStringLiteral("Escape")});
        else if (!tela.TemFoco(tela.Janela(QStringLiteral("Vorpane ECF"))))
            tela.Teclas({QStringLiteral("F4")});
        tela.Digita(QStringLiteral("000010"));
        tela.Teclas({QStringLiteral("Return"), QStringLiteral("Return")});
        desdeADigitacao.start();
        return false;
    });
}

// For a failure's message: what the till printed, the windows on the display and the end of
// the till's log.
std::string OQueSeVe(const TelaVirtual& tela, Caixa& caixa, const TempBaseFolder& pasta)
{
    const QStringList log = plataforma::DeCp1252(pasta.ReadBytes(QStringLiteral("VORPANEECF.LOG"))).split(u'\n');
    return (caixa.Saida() + u'\n' + tela.Descreve() + QStringLiteral("\nfim do log do caixa:\n")
            + log.mid(std::max<qsizetype>(0, log.size() - 20)).join(u'\n'))
        .toStdString();
}

// F11, the card (F8), the demo's network and F4: the card window sends the sale to the manager.
void PagaNoCartao(const TelaVirtual& tela, Caixa& caixa, const TempBaseFolder& pasta)
{
    tela.Teclas({QStringLiteral("F11")});
    ASSERT_TRUE(EsperaTeclado(tela, caixa, QStringLiteral("Finalizando Venda."))) << OQueSeVe(tela, caixa, pasta);
    tela.Teclas({QStringLiteral("F8")});
    ASSERT_TRUE(EsperaTeclado(tela, caixa, QStringLiteral("Venda do TEF"))) << OQueSeVe(tela, caixa, pasta);
    tela.Digita(QStringLiteral("0020"));
    tela.Teclas({QStringLiteral("Return"), QStringLiteral("F4")});
}

struct Caso {
    const char* nome;
    bool comGerenciador;
};

class JanelaTefNaTela : public ::testing::TestWithParam<Caso> {};

TEST_P(JanelaTefNaTela, AprovacaoDoCartaoNoTopoELegivelEnquantoAparece)
{
    const Caso caso = GetParam();
    if (const QStringList faltam = TelaVirtual::Faltam(caso.comGerenciador); !faltam.isEmpty())
        GTEST_SKIP() << "sem " << faltam.join(QStringLiteral(", ")).toStdString()
                     << " não há display para o caixa (scripts/setup.sh os instala)";
    TelaVirtual tela(caso.comGerenciador);
    ASSERT_TRUE(tela.Falha().isEmpty()) << tela.Falha().toStdString();
    TempBaseFolder pasta;
    ASSERT_NO_FATAL_FAILURE(PrepareDemoBaseFolder(pasta));
    // The demo folder's card network belongs to the first file-exchange manager.
    {
        plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        ini.WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TEF"), QStringLiteral("USAGERENCDIAL"), QStringLiteral("S"));
    }
    TefsimProcesso gerenciador(pasta.Path(QStringLiteral("drives/c/TEF_DIAL")), QString());
    ASSERT_TRUE(gerenciador.Pronto());
    Caixa caixa(tela, pasta);

    ASSERT_TRUE(Entra(tela, caixa)) << OQueSeVe(tela, caixa, pasta);
    // The start asks the manager whether it is active once the operator is in.
    ASSERT_TRUE(gerenciador.Tomou(1));
    ASSERT_TRUE(VendeItem(tela, pasta)) << OQueSeVe(tela, caixa, pasta);
    ASSERT_NO_FATAL_FAILURE(PagaNoCartao(tela, caixa, pasta));
    const uint32_t janela = EsperaJanela(tela, caixa, QStringLiteral("Informação"), true);
    ASSERT_TRUE(janela) << OQueSeVe(tela, caixa, pasta);

    // Every sample while it shows. A window just mapped shows whatever the display held until
    // the program paints it; its painted look is the one it has when it goes, and it must have
    // that look, readable, from the first sample that shows it on.
    struct Amostra {
        QString encoberta;
        QImage imagem;
    };
    std::vector<Amostra> amostras;
    AguardaCondicao([&] {
        Amostra a{tela.Encoberta(janela), tela.Imagem(janela)};
        if (!tela.Mapeada(janela) || a.imagem.isNull())
            return true; // gone while sampled: the sample does not count
        amostras.push_back(std::move(a));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
    });
    EXPECT_FALSE(tela.Mapeada(janela)) << "the window closes by itself";
    ASSERT_FALSE(amostras.empty());
    QStringList falhas;
    for (size_t i = 0; i < amostras.size(); ++i)
        if (!amostras[i].encoberta.isEmpty())
            falhas << QStringLiteral("amostra %1 de %2: %3").arg(i + 1).arg(amostras.size()).arg(amostras[i].encoberta);
    const QImage& pintada = amostras.back().imagem;
    const Aspecto aspecto = Examina(pintada);
    EXPECT_TRUE(aspecto.Legivel()) << "its text stands out at " << aspecto.contraste << ":1, on "
                                   << aspecto.pontosDeTexto << " pixels";
    const auto primeira =
        std::find_if(amostras.cbegin(), amostras.cend(), [&](const Amostra& a) { return a.imagem == pintada; });
    for (auto it = primeira; it != amostras.cend(); ++it)
        if (it->imagem != pintada)
            falhas << QStringLiteral("amostra %1 de %2: o texto mudou depois de pintado")
                          .arg(it - amostras.cbegin() + 1)
                          .arg(amostras.size());
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Telas, JanelaTefNaTela,
                         ::testing::Values(Caso{"ComGerenciadorDeJanelas", true},
                                           Caso{"SemGerenciadorDeJanelas", false}),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// The demo folder switched to the simulated printer, its card network to the TEF manager.
void PreparaVendaNoCartao(const TempBaseFolder& pasta)
{
    ASSERT_NO_FATAL_FAILURE(PrepareDemoBaseFolder(pasta));
    QProcess troca;
    troca.start(QStringLiteral("bash"), {QStringLiteral(VORPANE_PASTA_FONTES "/scripts/demo-home.sh"), pasta.Path(),
                                         QStringLiteral("--bematech")});
    ASSERT_TRUE(troca.waitForFinished(kLimiteEsperaMs) && troca.exitCode() == 0) << troca.readAll().toStdString();
    plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ini.WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("TEF"), QStringLiteral("USAGERENCDIAL"), QStringLiteral("S"));
}

// A card sale whose closing the database does not take (its file made immutable while the
// printer holds its answer to the close), with F4 pressed on the card's approval window
// meanwhile. The till then opens its message that the coupon was not recorded; the window
// manager maps it while the till itself is held stopped, and the operator presses F4 again
// before the till could paint it. The till reads both keys only after it painted the
// message: neither may close it. It stays until a key typed once it is on screen.
TEST(MensagemNaTela, TeclaDeAntesDaMensagemNaoAFecha)
{
    if (const QStringList faltam = TelaVirtual::Faltam(true); !faltam.isEmpty())
        GTEST_SKIP() << "sem " << faltam.join(QStringLiteral(", ")).toStdString()
                     << " não há display para o caixa (scripts/setup.sh os instala)";
    TelaVirtual tela(true);
    ASSERT_TRUE(tela.Falha().isEmpty()) << tela.Falha().toStdString();
    TempBaseFolder pasta;
    ASSERT_NO_FATAL_FAILURE(PreparaVendaNoCartao(pasta));
    const QString banco = pasta.Path(QStringLiteral("VORPANE.FDB"));
    if (!ArquivoImutavel(banco).Ok())
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    const QString estado = pasta.Path(QStringLiteral("simecf.json"));
    TefsimProcesso gerenciador(pasta.Path(QStringLiteral("drives/c/TEF_DIAL")), QString());
    ASSERT_TRUE(gerenciador.Pronto());
    Caixa caixa(tela, pasta);
    const auto solta = qScopeGuard([&] {
        caixa.Pausa(false);
        tela.PausaGerenciador(false);
    });

    ASSERT_TRUE(Entra(tela, caixa)) << OQueSeVe(tela, caixa, pasta);
    ASSERT_TRUE(gerenciador.Tomou(1));
    ASSERT_TRUE(VendeItem(tela, pasta)) << OQueSeVe(tela, caixa, pasta);
    QProcess::execute(QStringLiteral(VORPANE_PASTA_BIN "/ecfsim"),
                      {QStringLiteral("--estado"), estado, QStringLiteral("falha"),
                       QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), QStringLiteral("seguraDepois")});
    ASSERT_NO_FATAL_FAILURE(PagaNoCartao(tela, caixa, pasta));
    // The printer closed the coupon and holds its answer, the approval on screen.
    ASSERT_TRUE(AguardaCondicao([&] { return QFile::exists(estado + QStringLiteral(".segura")); }))
        << OQueSeVe(tela, caixa, pasta);
    ASSERT_TRUE(EsperaJanela(tela, caixa, QStringLiteral("Informação"), true)) << OQueSeVe(tela, caixa, pasta);
    ArquivoImutavel imutavel(banco);
    tela.Teclas({QStringLiteral("F4")});

    tela.PausaGerenciador(true);
    QFile(estado + QStringLiteral(".libera")).open(QIODevice::WriteOnly);
    // The till made its message and waits for it to be mapped; it is held there.
    ASSERT_TRUE(AguardaCondicao([&] { return tela.NaoMapeada(QStringLiteral("Erro")) && caixa.Ocioso(); }))
        << OQueSeVe(tela, caixa, pasta);
    caixa.Pausa(true);
    tela.PausaGerenciador(false);
    uint32_t mensagem = 0;
    ASSERT_TRUE(AguardaCondicao([&] {
        mensagem = tela.Janela(QStringLiteral("Erro"));
        return mensagem && tela.TemFoco(mensagem);
    })) << OQueSeVe(tela, caixa, pasta);
    tela.Teclas({QStringLiteral("F4")});
    caixa.Pausa(false);
    // Painted, the message marks its window (with the X server's time, the property the till
    // appends to): the keys typed before were read ahead of that, and keys answer it from then.
    ASSERT_TRUE(
        AguardaCondicao([&] { return !tela.Mapeada(mensagem) || tela.TemPropriedade(mensagem, "_VORPANE_HORA"); }));
    EXPECT_TRUE(tela.Mapeada(mensagem)) << "a key typed before the message was on screen closed it";
    tela.Teclas({QStringLiteral("F4")});
    EXPECT_TRUE(AguardaCondicao([&] { return !tela.Mapeada(mensagem); })) << OQueSeVe(tela, caixa, pasta);
}

} // namespace
