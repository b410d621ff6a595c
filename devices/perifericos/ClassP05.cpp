/*
 * Reads a weight by opening the port when needed, asking the library for a short text and sorting
 * that text into a state or a weight. LePeso drives it all, and portaAberta_ carries the open port
 * from one reading to the next. Apart from the library errors CarregaDll raises, a failure comes
 * back as 0.
 */
#include "devices/perifericos/ClassP05.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "devices/kit/FuncoesBiblioteca.h"
#include "devices/kit/RespostaBiblioteca.h"

#include <QtCore/QRegularExpression>

class TFuncoesP05 : public TTabelaBiblioteca {
public:
    TFuncoesP05() : TTabelaBiblioteca(QStringLiteral("P05.DLL")) {}
    TFuncaoBiblioteca<int(int, int, int, int)> AbrePorta{this, "AbrePorta"};
    TFormasCodigo::Comando FechaPorta{this, "FechaPorta"};
    TFuncaoBiblioteca<int(int, char*, const char*)> PegaPeso{this, "PegaPeso"};
};

namespace {

constexpr int kPortaRecusada = -2;
constexpr int kTamanhoPeso = 5;

} // namespace

TBalancaP05::TBalancaP05() : funcoes_(std::make_unique<TFuncoesP05>()) {}

// The port is closed here because funcoes_, which holds the library's functions, is destroyed only
// after this body ends.
TBalancaP05::~TBalancaP05()
{
    if (portaAberta_)
        funcoes_->FechaPorta();
}

// Calling it again loads nothing twice, but PegaPeso is checked each time.
void TBalancaP05::CarregaDll()
{
    if (!funcoes_->Carregada())
        funcoes_->Carrega();
    if (!funcoes_->PegaPeso.Presente())
        throw ErroCarregaDll(QStringLiteral("Não foi possível capturar o peso da balança Toledo!"));
}

double TBalancaP05::LePeso()
{
    if (!portaAberta_) {
        CarregaDll();
        const TParamBalanca& b = ParamsEcf()->Balanca;
        const std::optional<int> aberta = funcoes_->AbrePorta(b.PORTABALANCA, b.VELOCCOMUNICACAO, 0, 2);
        if (aberta == kPortaRecusada)
            MostraMensagem(QStringLiteral("Não foi possivel conectar-se à balanca!"), mtAlerta);
        // Only 1 counts as open. Any other code, or no code at all, gives 0 and leaves
        // portaAberta_ false; only the refusal code shows the message above.
        if (aberta != 1)
            return 0.0;
        portaAberta_ = true;
    }
    TBufferResposta peso(kTamanhoPeso);
    if (funcoes_->PegaPeso(0, peso.Dados(), "C:\\") != 1)
        return 0.0;
    const QString leitura = peso.TextoSemBrancos();
    static const QStringList estados{QStringLiteral("I"), QStringLiteral("N"), QStringLiteral("S")};
    // A state letter is tested before the digits, since it is passed on to the controller and
    // carries no weight.
    if (estados.contains(leitura.left(1))) {
        ControlePDV()->SetStatusBalanca(leitura.left(1));
        return 0.0;
    }
    // Only one to five digits count as a weight: "01250" gives 1.25, while an empty or mixed text
    // gives 0.
    static const QRegularExpression gramas(QStringLiteral("^\\d{1,5}$"));
    return gramas.match(leitura).hasMatch() ? leitura.toInt() / 1000.0 : 0.0;
}
