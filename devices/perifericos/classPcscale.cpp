/*
 * Takes one weight from the scale in a fixed order: start the reading, wait, ask for the weight,
 * finish the reading. LePeso keeps that order and Leitura does the asking in between, choosing the
 * query and the scaling by two letters of the scale's name. The library table is one static object
 * shared by every instance, while the sleeper belongs to each scale.
 */
#include "devices/perifericos/classPcscale.h"

#include "devices/kit/FuncoesBiblioteca.h"
#include "devices/kit/RespostaBiblioteca.h"

namespace {

class TFuncoesPcScale : public TTabelaBiblioteca {
public:
    TFuncoesPcScale() : TTabelaBiblioteca(QStringLiteral("PCSCALE.DLL")) {}
    TFuncaoBiblioteca<int(int, void*)> ConfiguraBalanca{this, "ConfiguraBalanca"};
    TFuncaoBiblioteca<int(int)> InicializaLeitura{this, "InicializaLeitura"};
    TFuncaoBiblioteca<int(int, int)> ObtemInformacao{this, "ObtemInformacao"};
    TFuncaoBiblioteca<int(int)> FinalizaLeitura{this, "FinalizaLeitura"};
    TFuncaoBiblioteca<int(int, int)> EnviaPrecoCS{this, "EnviaPrecoCS"};
    TFuncaoBiblioteca<int(int, int*, int*, int*)> ObtemParametrosBalanca{this, "ObtemParametrosBalanca"};
    TFuncaoBiblioteca<int(int, char*)> ObtemNomeBalanca{this, "ObtemNomeBalanca"};
    TFuncaoBiblioteca<int(void*)> ExibeMsgErro{this, "ExibeMsgErro"};
};

TFuncoesPcScale& PcScale()
{
    static TFuncoesPcScale funcoes;
    return funcoes;
}

// The same scale number goes to every call of a reading, so start, queries and finish concern one
// scale.
constexpr int kBalanca = 0;
constexpr int kEsperaMs = 1000;
constexpr int kTamanhoNome = 30;
// ObtemInformacao's kinds.
constexpr int kStatus = 0;
constexpr int kPeso = 1;
constexpr int kPesoCS = 3;

// A call that gave no answer counts as zero, that is, as a failure.
bool Verdadeiro(std::optional<int> resposta)
{
    return resposta.value_or(0) != 0;
}

} // namespace

void TBalancaPcScale::CarregaDll()
{
    if (!PcScale().Carregada())
        PcScale().Carrega(QStringLiteral("Não foi possível carregar a biblioteca PCSCALE.DLL!\rA Balança pode não "
                                         "funcionar corretamente."));
}

double TBalancaPcScale::LePeso()
{
    CarregaDll();
    TFuncoesPcScale& f = PcScale();
    // A reading that did not start returns before the finish, which is owed only to a started one.
    if (!Verdadeiro(f.InicializaLeitura(kBalanca)))
        return 0.0;
    dorme_(kEsperaMs);
    // The weight is kept in a variable so that the finish below runs whichever way Leitura ended;
    // a failed finish shows the error but does not discard the weight.
    const double peso = Leitura();
    if (!Verdadeiro(f.FinalizaLeitura(kBalanca)))
        f.ExibeMsgErro(nullptr);
    return peso;
}

// Expects a reading already started by LePeso and leaves finishing it to that caller, so its early
// returns need no cleanup.
double TBalancaPcScale::Leitura()
{
    TFuncoesPcScale& f = PcScale();
    // A missing status becomes 0 and so falls among the states without a weight.
    const int status = f.ObtemInformacao(kBalanca, kStatus).value_or(0);
    if (status == 0 || status == 3 || status == 4)
        return 0.0;
    int modelo = 0, porta = 0, velocidade = 0;
    // Without the parameters there is no model to ask the name of: the name stays empty
    // and matches no kind.
    QString tipo;
    // The name can be asked for only with the model this call fills in.
    if (Verdadeiro(f.ObtemParametrosBalanca(kBalanca, &modelo, &porta, &velocidade))) {
        TBufferResposta nome(kTamanhoNome);
        if (Verdadeiro(f.ObtemNomeBalanca(modelo, nome.Dados())))
            nome.Trecho(12, 13, tipo);
    }
    // The kind decides both the query and the unit: for "CS" and "BP" an answer of 1250 becomes
    // 1.25, while "MF" takes 1250 as it is. A missing answer weighs 0.
    if (tipo == QLatin1String("CS"))
        return f.ObtemInformacao(kBalanca, kPesoCS).value_or(0) / 1000.0;
    if (tipo == QLatin1String("BP"))
        return f.ObtemInformacao(kBalanca, kPeso).value_or(0) / 1000.0;
    if (tipo == QLatin1String("MF"))
        return f.ObtemInformacao(kBalanca, kPeso).value_or(0);
    return 0.0;
}
