#include "devices/sweda/ComponenteSwecf.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/sweda/FuncoesSwecf.h"
#include "platform/CodePage.h"

#include <QtCore/QElapsedTimer>

namespace {

constexpr int kTamanhoResposta = 512;
const QString kFimLeitura = QStringLiteral(".-0001ERRO-COMANDO NAO PERMITIDO}");

// Characters 7 up to the last but one: the text of a reading line's reply.
QString TextoLinha(const QString& resposta)
{
    return resposta.mid(6).chopped(resposta.size() > 6 ? 1 : 0);
}

} // namespace

TComponenteSwecf::TComponenteSwecf(TZuvImp& driver) : driver_(driver), swecf_(std::make_unique<TFuncoesSwecf>()) {}

// The table closes the port before the library goes.
TComponenteSwecf::~TComponenteSwecf() = default;

void TComponenteSwecf::Carrega()
{
    swecf_->DefineAviso(AvisoPorExibeMensagem(driver_));
    swecf_->Carrega();
    const int porta = NumeroPortaCom(ParamsEcf()->Impressora.PORTA);
    // The library's answer to the opening tells nothing; the first command shows the port's state.
    swecf_->AbrePorta(
        [this, porta] {
            (void)swecf_->SwedaAbrePorta(porta, 10, 0, 0);
            return true;
        },
        swecf_->SwedaFechaPorta);
}

bool TComponenteSwecf::Sucesso(const QString& resposta)
{
    return resposta.startsWith(QLatin1String(".+")) || resposta.startsWith(QLatin1String(".]"))
           || resposta.startsWith(QLatin1String(".-P555"));
}

bool TComponenteSwecf::RecusaDaImpressora(const QString& resposta)
{
    return resposta.startsWith(QLatin1String(".-")) && resposta.size() > 2 && resposta.at(2) != u'P';
}

bool TComponenteSwecf::Consulta(const QString& comando)
{
    static const QStringList consultas{QStringLiteral(".27G"), QStringLiteral(".271"), QStringLiteral(".273"),
                                       QStringLiteral(".28"),  QStringLiteral(".22"),  QStringLiteral(".43")};
    return consultas.contains(comando);
}

QString TComponenteSwecf::Troca(const QString& comando)
{
    QByteArray quadro = TextoParaBiblioteca(QChar(27) + comando + u'}');
    ++enviados_;
    if (!swecf_->SwedaEnvia(quadro.constData()))
        return {};
    QByteArray buffer(kTamanhoResposta + 1, '\0');
    if (!swecf_->SwedaLe(buffer.data(), kTamanhoResposta))
        return {};
    return plataforma::DeCp1252(QByteArray(buffer.constData()).left(kTamanhoResposta));
}

void TComponenteSwecf::Envia(const QString& comando)
{
    const bool consulta = Consulta(comando);
    QElapsedTimer tempo;
    tempo.start();
    int recusas = 0, envios = 0;
    for (;;) {
        ultimaResposta_ = Troca(comando);
        ++envios;
        if (Sucesso(ultimaResposta_))
            return;
        if (RecusaDaImpressora(ultimaResposta_)) {
            if (++recusas >= 2)
                return;
            continue;
        }
        // A transport failure: only a query may go again.
        if (!consulta || envios >= limites.consultas || tempo.elapsed() >= limites.tempoConsultaMs)
            return;
    }
}

bool TComponenteSwecf::EnviaComando(const QString& comando, bool trata)
{
    Envia(comando);
    return !trata || !trata_ || trata_();
}

QStringList TComponenteSwecf::LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final,
                                                          bool paraArquivo)
{
    const QString de = Funcoes()->PreencheZeros(inicial, 4).left(4);
    const QString ate = Funcoes()->PreencheZeros(final, 4).left(4);
    if (!paraArquivo) {
        (void)EnviaComando(QStringLiteral(".15") + de + ate);
        return {};
    }
    QStringList linhas;
    (void)EnviaComando(QStringLiteral(".15") + de + ate + u'#');
    linhas.append(TextoLinha(ultimaResposta_));
    // A printer that never gives the end reply (answering time-outs or refusals) would keep
    // the reading going for ever: it ends after as many failures in a row as a query may
    // take, or as many lines as any reading can hold.
    int falhas = 0;
    for (int n = 0; n < limites.linhasLeitura && falhas < limites.consultas; ++n) {
        (void)EnviaComando(QStringLiteral(".41S"), false);
        if (ultimaResposta_ == kFimLeitura)
            break;
        if (!ultimaResposta_.startsWith(QLatin1String(".+"))) {
            ++falhas;
            continue;
        }
        falhas = 0;
        const QString linha = TextoLinha(ultimaResposta_);
        if (!Funcoes()->ContemTexto(linha, linhas.join(QStringLiteral("\r\n"))))
            linhas.append(linha);
    }
    return linhas;
}
