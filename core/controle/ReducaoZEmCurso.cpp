#include "core/controle/ReducaoZEmCurso.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/ReducaoZSemDados.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <exception>

namespace {

const QString kSecaoZ = QStringLiteral("REDUCAO_Z");
// The whole note is one value, so that each change of it is one atomic write.
const QString kChaveNota = QStringLiteral("EMCURSO");

// The steps in their order; 'Z' stands first while the printer's Z is not known to be made.
constexpr char16_t kEtapaZ = u'Z';
constexpr char16_t kEtapaLeitura = u'L';
constexpr char16_t kEtapaRegistro = u'R';
constexpr char16_t kEtapaArquivo = u'A';
constexpr char16_t kEtapaDia = u'D';
const QString kTodasEtapas = QStringLiteral("ZLRAD");

// What the printer tells of its last Z: its Z counter and the movement date of that Z.
struct TMarcaImpressora {
    QString crz;
    QString ultima;
    bool Vazia() const { return crz.isEmpty() && ultima.isEmpty(); }
};

struct TNotaZ {
    TMarcaImpressora antes; // before the printer's command
    QDate movimento;        // the day the Z closes
    QDate pedido;           // the day the Z was asked: its month is the one a first Z opens
    int maquina = 0;        // the register file's printer
    QString etapas;         // the steps still to do
    qint64 coo = 0;         // the Z's own COO, read before anything prints after it (0: not read)
};

QString DataBr(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

plataforma::WinIniFile IniZ()
{
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
}

TNotaZ LeNota()
{
    const QString texto = IniZ().ReadString(kSecaoZ, kChaveNota);
    const QStringList campos = texto.split(u'|');
    // A note written before the Z's COO was kept has one field less.
    if (texto.isEmpty() || campos.size() < 6 || campos.size() > 7) {
        if (!texto.isEmpty())
            EscreveLog(QStringLiteral("Redução Z anotada ilegível: ") + texto);
        return {};
    }
    return {{campos.at(0), campos.at(1)},
            QDate::fromString(campos.at(2), QStringLiteral("dd/MM/yyyy")),
            QDate::fromString(campos.at(3), QStringLiteral("dd/MM/yyyy")),
            campos.at(4).toInt(),
            campos.at(5),
            campos.value(6).toLongLong()};
}

// Raises plataforma::ErroIni when the settings file cannot be written.
void GravaNota(const TNotaZ& nota)
{
    plataforma::WinIniFile ini = IniZ();
    if (nota.etapas.isEmpty()) {
        if (ini.ValueExists(kSecaoZ, kChaveNota))
            ini.DeleteKey(kSecaoZ, kChaveNota);
        return;
    }
    ini.WriteString(kSecaoZ, kChaveNota,
                    QStringList{nota.antes.crz, nota.antes.ultima, DataBr(nota.movimento), DataBr(nota.pedido),
                                QString::number(nota.maquina), nota.etapas, QString::number(nota.coo)}
                        .join(u'|'));
}

// A step done but not crossed out is done once more by the next start.
void AtualizaNota(const TNotaZ& nota)
{
    try {
        GravaNota(nota);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Redução Z: a anotação das etapas não foi atualizada: ")
                   + QString::fromUtf8(e.what()));
    }
}

// The printer's own answers: messages of its own are off (a printer that cannot answer says
// so for every read) and the cached date is dropped, as it is from before the Z.
TMarcaImpressora LeMarca()
{
    TZuvImp& ecf = *ImpressoraFiscal();
    struct Silencio {
        TZuvImp& ecf;
        bool anterior = ecf.ExibeMensagens;
        ~Silencio() { ecf.ExibeMensagens = anterior; }
    } silencio{ecf};
    ecf.ExibeMensagens = false;
    ecf.cacheDataUltimaReducao.clear();
    TMarcaImpressora marca;
    try {
        ecf.RetornaCRZ(marca.crz);
        ecf.RetornaDataMovimentoUltimaReducao(marca.ultima);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Redução Z: a impressora não informou sua última redução: ")
                   + QString::fromUtf8(e.what()));
        return {};
    }
    return {marca.crz.trimmed(), marca.ultima.trimmed()};
}

// Whether the printer made the Z, from what it tells now against what it told before.
TResultadoReducaoZ Julga(const TMarcaImpressora& antes)
{
    const TMarcaImpressora agora = LeMarca();
    bool crzAntes = false, crzAgora = false;
    const int antesZ = antes.crz.toInt(&crzAntes);
    const int agoraZ = agora.crz.toInt(&crzAgora);
    if (crzAntes && crzAgora)
        return agoraZ > antesZ ? TResultadoReducaoZ::Emitida : TResultadoReducaoZ::Recusada;
    if (!agora.ultima.isEmpty())
        return agora.ultima != antes.ultima ? TResultadoReducaoZ::Emitida : TResultadoReducaoZ::Recusada;
    return TResultadoReducaoZ::Incerta;
}

void Status(int codigo)
{
    MensagemStatus(codigo);
    QCoreApplication::processEvents();
}

// The month the Z opens is the one it was asked in, even when the next start is days later.
bool LeituraDoMes(const QDate& pedido)
{
    TZuvImp& ecf = *ImpressoraFiscal();
    const QDate primeiro(pedido.year(), pedido.month(), 1);
    QString maquina;
    ecf.RetornaNumeroECF(maquina);
    if (!DmPdvFisc()->VerificaDiaUnicoMovimento(ControlePDV()->GetCodEmpresa(), maquina, primeiro))
        return false;
    MostraMensagem(QStringLiteral("- Esta é a primeira Redução Z do mês.         \r- O sistema irá emitir uma leitura "
                                  "de memória \r  fiscal referente ao mês anterior.           "),
                   mtInformacao);
    ecf.LeituraCompletaData(primeiro.addMonths(-1), primeiro.addDays(-1));
    return true;
}

// The printer made the Z but did not give its data now: its rows, and the register file that
// reads them back, wait for the next start. False: the step stays noted.
bool DadosNaoLidos(const QDate& movimento)
{
    const QString texto = QStringLiteral("Os dados da Redução Z de %1 não foram lidos da impressora.\rEles e o arquivo "
                                         "do movimento do ECF serão gravados ao iniciar o sistema.")
                              .arg(DataBr(movimento));
    EscreveLog(texto);
    MostraMensagem(texto, mtAlerta);
    return false;
}

// What the steps did: each thing made, and what the database in use keeps no place for.
struct TRelatoEtapas {
    QStringList feitos;
    bool dadosSemGuarda = false;
};

const QString kDadosNoBanco = QStringLiteral("os dados da Redução Z no banco de dados");

// The Z's rows; false keeps the step noted.
bool RegistraDados(const TNotaZ& nota, TRelatoEtapas& relato)
{
    if (!ImpressoraFiscal()->LeDadosReducaoZ) {
        switch (RegistraReducaoZSemDados(nota.movimento, nota.coo)) {
        case TGravacaoZSemDados::Gravada:
            relato.feitos << kDadosNoBanco;
            return true;
        case TGravacaoZSemDados::NaoGuardada:
            relato.dadosSemGuarda = true;
            return true;
        case TGravacaoZSemDados::Falhou:
            break;
        }
        return false;
    }
    const TRegistroReducaoZ registro = ControlePDV()->RegistraReducaoZ();
    if (registro == TRegistroReducaoZ::Gravada)
        relato.feitos << kDadosNoBanco;
    if (registro == TRegistroReducaoZ::SemDados)
        return DadosNaoLidos(nota.movimento);
    return registro != TRegistroReducaoZ::Falhou;
}

// One step; false keeps it noted for the next start.
bool CumpreEtapa(QChar etapa, const TNotaZ& nota, TRelatoEtapas& relato)
{
    switch (etapa.unicode()) {
    case kEtapaLeitura:
        if (LeituraDoMes(nota.pedido))
            relato.feitos << QStringLiteral("a leitura da memória fiscal do mês anterior");
        return true;
    case kEtapaRegistro:
        return RegistraDados(nota, relato);
    case kEtapaArquivo:
        Status(51);
        if (GeraRegistroDoDia(nota.movimento, nota.maquina) == TRegistroDoDia::Gerado)
            relato.feitos << QStringLiteral("o arquivo do movimento do ECF de ") + DataBr(nota.movimento);
        return true;
    case kEtapaDia:
        if (ParamsEcf()->ParamEcf.ExigeAberturaDia)
            FechaDiaAberto();
        return true;
    default:
        return true;
    }
}

// The steps still noted, in their order, each crossed out once done. The register file
// waits for the Z's rows, which its records read back. What they did.
TRelatoEtapas CumpreEtapas(TNotaZ& nota)
{
    TRelatoEtapas relato;
    nota.etapas.remove(kEtapaZ);
    // Only the month's reading prints after the Z: before it, the printer's COO is the Z's.
    if (!ImpressoraFiscal()->LeDadosReducaoZ && nota.coo == 0 && nota.etapas.contains(kEtapaLeitura))
        nota.coo = CooDaReducaoZ();
    AtualizaNota(nota);
    const QString etapas = nota.etapas;
    for (const QChar etapa : etapas) {
        if (etapa == kEtapaArquivo && nota.etapas.contains(kEtapaRegistro))
            continue;
        bool feita = false;
        try {
            feita = CumpreEtapa(etapa, nota, relato);
        } catch (const std::exception& e) {
            const QString texto =
                QStringLiteral("Redução Z: etapa não concluída, será retomada ao iniciar o sistema.\r")
                + QString::fromUtf8(e.what());
            EscreveLog(texto);
            MostraMensagem(texto, mtErro);
        }
        if (feita) {
            nota.etapas.remove(etapa);
            AtualizaNota(nota);
        }
    }
    return relato;
}

// A note left by an earlier run: settled with the printer and finished when it made the Z.
void ConcluiNotaAnterior()
{
    TNotaZ nota = LeNota();
    if (nota.etapas.isEmpty())
        return;
    if (nota.etapas.contains(kEtapaZ)) {
        // A printer whose counters tell nothing leaves nothing to judge by.
        const TResultadoReducaoZ r = nota.antes.Vazia() ? TResultadoReducaoZ::Recusada : Julga(nota.antes);
        if (r == TResultadoReducaoZ::Incerta) {
            EscreveLog(QStringLiteral("Redução Z anotada em %1: a impressora não informou se a emitiu")
                           .arg(DataBr(nota.pedido)));
            return;
        }
        if (r == TResultadoReducaoZ::Recusada) {
            EscreveLog(
                QStringLiteral("Redução Z anotada em %1 não foi emitida pela impressora").arg(DataBr(nota.pedido)));
            nota.etapas.clear();
            AtualizaNota(nota);
            return;
        }
    }
    const TRelatoEtapas relato = CumpreEtapas(nota);
    if (relato.feitos.isEmpty() && !relato.dadosSemGuarda)
        return;
    QString texto = QStringLiteral("A Redução Z de %1 foi emitida pela impressora, mas não foi concluída pelo sistema.")
                        .arg(DataBr(nota.movimento));
    if (!relato.feitos.isEmpty())
        texto += QStringLiteral(" Concluído agora:\r- ") + relato.feitos.join(QStringLiteral("\r- "));
    if (relato.dadosSemGuarda)
        texto += QStringLiteral("\rOs dados da Redução Z não foram gravados: o banco de dados em uso não os guarda.");
    MostraMensagem(texto, mtInformacao);
}

} // namespace

bool MarcaReducaoZEmCurso()
{
    ConcluiNotaAnterior();
    TZuvImp& ecf = *ImpressoraFiscal();
    TNotaZ nota;
    nota.antes = LeMarca();
    QString numero;
    ecf.RetornaNumeroECF(numero);
    nota.movimento = DiaDaReducaoZ();
    nota.pedido = Relogio().Hoje();
    nota.maquina = numero.mid(1, 3).toInt();
    nota.etapas = kTodasEtapas;
    try {
        GravaNota(nota);
        return true;
    } catch (const std::exception& e) {
        MostraMensagem(QStringLiteral("A Redução Z não foi emitida: não foi possível anotá-la antes do comando à "
                                      "impressora.\r")
                           + QString::fromUtf8(e.what()),
                       mtErro);
        return false;
    }
}

TResultadoReducaoZ ConcluiReducaoZ(bool impressoraConfirmou)
{
    TNotaZ nota = LeNota();
    if (!impressoraConfirmou) {
        const TResultadoReducaoZ r = nota.antes.Vazia() ? TResultadoReducaoZ::Recusada : Julga(nota.antes);
        if (r == TResultadoReducaoZ::Recusada) {
            nota.etapas.clear();
            AtualizaNota(nota);
            return r;
        }
        if (r == TResultadoReducaoZ::Incerta) {
            const QString texto = QStringLiteral("A impressora não informou se emitiu a Redução Z.\rO sistema será "
                                                 "finalizado; ao iniciar, ele confere com a impressora e conclui a "
                                                 "Redução Z se ela foi emitida.");
            EscreveLog(texto);
            MostraMensagem(texto, mtAlerta);
            return r;
        }
        MostraMensagem(QStringLiteral("A impressora emitiu a Redução Z, embora sua resposta não tenha chegado."),
                       mtInformacao);
    }
    CumpreEtapas(nota);
    return TResultadoReducaoZ::Emitida;
}

void ConcluiReducaoZEmCurso()
{
    try {
        GeraRegistrosPendentes();
        ConcluiNotaAnterior();
    } catch (const std::exception& e) {
        const QString texto =
            QStringLiteral("A Redução Z anterior não pôde ser concluída:\r") + QString::fromUtf8(e.what());
        EscreveLog(texto);
        MostraMensagem(texto, mtErro);
    }
}

void FechaDiaAberto()
{
    IniZ().WriteString(kSecaoZ, QStringLiteral("DIA_ABERTO"), QStringLiteral("N"));
}
