/*
 * Exchanges numbered text files with an outside program. An authorisation is built by
 * GravaCabecalhoAutorizacao, any number of GravaItemAutorizacao calls and FechaSolicitacao, in
 * that order, and LeRespostaAutorizacao then waits for the answer and applies it to the products.
 * Confirmation and reversal write a single coupon record and share SoErro for both sending and
 * reading. All of them are tied together by numeroSolicitacao_, which names the files of the whole
 * exchange. File failures are logged and thrown, whereas refusals and an operator who gives up
 * come back as return values.
 */
#include "services/ClassFarmaciaPopular.h"

#include "closing/kit/EsperaFila.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "services/ProcessaMensagens.h"
#include "services/RegistrosFarmaciaPopular.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

namespace {

const QString kPronto = QStringLiteral("PRONTO.TXT");
// Extension of a request still being written; Entrega replaces it with the final one.
const QString kCriacao = QStringLiteral("CRIA");
constexpr int kPausaAntesDeLer = 500;

QString Motivo(const QString& caminho, const QString& razao, bool gravacao)
{
    return (gravacao ? QStringLiteral("Não foi possível gravar o arquivo ")
                     : QStringLiteral("Não foi possível ler o arquivo "))
           + QDir::toNativeSeparators(caminho) + QStringLiteral(".\r") + razao;
}

// Never returns, which is what lets Linha1252 end in its catch block without a return value.
[[noreturn]] void FalhaGravacao(const QString& caminho, const QString& razao)
{
    const QString texto = Motivo(caminho, razao, true);
    EscreveLog(QStringLiteral("Farmácia Popular: ") + texto);
    throw ErroArquivoFarmaciaPopular(texto.toStdString());
}

[[noreturn]] void FalhaLeitura(const QString& caminho, const QString& razao)
{
    const QString texto = Motivo(caminho, razao, false);
    EscreveLog(QStringLiteral("Farmácia Popular: ") + texto);
    throw ErroArquivoFarmaciaPopular(texto.toStdString());
}

QByteArray Linha1252(const QString& caminho, const QString& registro)
{
    try {
        // The whole record is converted before anything is written, so a character outside the
        // code page stops the request without leaving part of that record in the file.
        return plataforma::ParaCp1252(registro + QStringLiteral("\r\n"));
    } catch (const plataforma::ErroCodePage& e) {
        FalhaGravacao(caminho, QString::fromStdString(e.what()));
    }
}

void Escreve(QFile& arquivo, const QByteArray& bytes)
{
    // A short write counts as a failure too, not only the -1 of an error.
    if (arquivo.write(bytes) != bytes.size())
        FalhaGravacao(arquivo.fileName(), arquivo.errorString());
}

// The outside program takes a request only under its final name.
void Entrega(const QString& criacao, const QString& final)
{
    // QFile::rename does not overwrite an existing file, so an old request of the same name has to
    // go first.
    if (QFile::exists(final) && !QFile::remove(final))
        FalhaGravacao(final, QStringLiteral("O arquivo anterior não pôde ser apagado."));
    QFile arquivo(criacao);
    if (!arquivo.rename(final))
        FalhaGravacao(final, arquivo.errorString());
    EscreveLog(QStringLiteral("Farmácia Popular: solicitação entregue em ") + QDir::toNativeSeparators(final));
}

} // namespace

TFarmaciaPopularArquivos::TFarmaciaPopularArquivos(std::shared_ptr<ITemporizadorEspera> espera,
                                                   TLimiteRespostaFarmacia limite)
    : espera_(espera ? std::move(espera) : std::make_shared<TTemporizadorEventos>()), limite_(limite)
{
}

TFarmaciaPopularArquivos::~TFarmaciaPopularArquivos() = default;

QStringList TFarmaciaPopularArquivos::PastasPronto()
{
    const QString instalacao = QStringLiteral("C:\\Arquivos de programas\\sstecnologia\\ssfarmaciapopular\\");
    return {instalacao + QStringLiteral("ssfarmaciapopular\\"), instalacao};
}

bool TFarmaciaPopularArquivos::ProgramaAtivo()
{
    // Only the existence of the file in either folder is tested; its content is not read.
    for (const QString& pasta : PastasPronto())
        if (QFile::exists(plataforma::MapeiaCaminho(pasta + kPronto)))
            return true;
    return false;
}

std::unique_ptr<TFarmaciaPopular> TFarmaciaPopularArquivos::NovoCliente() const
{
    // The new client shares the timer and the limits but starts without a request number and
    // without an open file.
    return std::make_unique<TFarmaciaPopularArquivos>(espera_, limite_);
}

QString TFarmaciaPopularArquivos::NomeArquivo(bool envio, const QString& numero, const QString& extensao)
{
    const TParamFarmacias& f = ParamsEcf()->Farmacias;
    // The direction picks the folder: with envio true, "00000012" and "EA" give 00000012.EA in the
    // send folder.
    const QString pasta = plataforma::MapeiaCaminho(envio ? f.CAMINHO_AUT_PRE_VENDA : f.CAMINHO_CONF_PRE_VENDA);
    return QDir(pasta).filePath(numero + QLatin1Char('.') + extensao);
}

// Another till on a shared database may move the counter between a request and its reply:
// the number this client's request took stays the number of its reply and confirmation.
QString TFarmaciaPopularArquivos::NumeroResposta() const
{
    if (!numeroSolicitacao_.isEmpty())
        return numeroSolicitacao_;
    // A client that has made no request itself, such as one that only confirms, falls back on the
    // number the database holds, padded to 8 digits.
    return Funcoes()->FormataNumeroZeros(DmPdvFisc()->RetornaCodigoSolicitacao(), 8);
}

// A reply of this number left from an earlier exchange (a counter reset by a restore) would
// otherwise be taken for the answer to the new request.
void TFarmaciaPopularArquivos::ApagaRespostaAntiga(const QString& numero, const QString& extensaoResposta)
{
    const QString resposta = NomeArquivo(false, numero, extensaoResposta);
    if (!QFile::exists(resposta))
        return;
    // An old reply that cannot be deleted stops the request, because AguardaResposta looks only at
    // whether the file exists.
    if (!QFile::remove(resposta))
        FalhaGravacao(resposta, QStringLiteral("A resposta anterior não pôde ser apagada."));
    EscreveLog(QStringLiteral("Farmácia Popular: resposta antiga apagada: ") + QDir::toNativeSeparators(resposta));
}

void TFarmaciaPopularArquivos::GravaCabecalhoAutorizacao(const QString& dataReceita, const QString& cpfPaciente,
                                                         const QString& uf, const QString& crmMedico)
{
    // A request left open by an earlier call is abandoned: it is closed under its temporary name
    // and not handed over.
    if (arquivo_.isOpen())
        arquivo_.close();
    numeroSolicitacao_ = Funcoes()->FormataNumeroZeros(DmPdvFisc()->GeraCodigoSolicitacao(), 8);
    // Must come before the request is delivered; afterwards the file found could already be the
    // new answer.
    ApagaRespostaAntiga(numeroSolicitacao_, QStringLiteral("RA"));
    arquivo_.setFileName(NomeArquivo(true, numeroSolicitacao_, kCriacao));
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        FalhaGravacao(arquivo_.fileName(), arquivo_.errorString());
    EscreveLog(QStringLiteral("Farmácia Popular: solicitação ") + numeroSolicitacao_);
    GravaRegistro(farmaciapopular::RegistroCabecalho(dataReceita, cpfPaciente, uf, crmMedico));
}

void TFarmaciaPopularArquivos::GravaItemAutorizacao(const QString& ean, const QString& descricao,
                                                    const QString& posologia, const QString& quantidade,
                                                    const QString& totalItem, const QString& reservado)
{
    GravaRegistro(farmaciapopular::RegistroItem(ean, descricao, posologia, quantidade, totalItem, reservado));
}

void TFarmaciaPopularArquivos::GravaRegistro(const QString& registro)
{
    // Records are accepted only between GravaCabecalhoAutorizacao, which opens the file, and
    // FechaSolicitacao, which closes it.
    if (!arquivo_.isOpen())
        FalhaGravacao(arquivo_.fileName(), QStringLiteral("A solicitação não está aberta."));
    registro_ = registro;
    Escreve(arquivo_, Linha1252(arquivo_.fileName(), registro));
}

void TFarmaciaPopularArquivos::FechaSolicitacao()
{
    if (!arquivo_.isOpen())
        FalhaGravacao(arquivo_.fileName(), QStringLiteral("A solicitação não está aberta."));
    // Flushing first brings out write errors still held back by buffering, and the error text is
    // copied because close() clears it. A file that failed here keeps its temporary name and is
    // never delivered.
    const bool gravado = arquivo_.flush();
    const QString erro = arquivo_.errorString();
    arquivo_.close();
    if (!gravado)
        FalhaGravacao(arquivo_.fileName(), erro);
    Entrega(arquivo_.fileName(), NomeArquivo(true, numeroSolicitacao_, QStringLiteral("EA")));
}

bool TFarmaciaPopularArquivos::AguardaResposta(const QString& caminho)
{
    int esperas = 0;
    while (!QFile::exists(caminho)) {
        // With the defaults, 120 waits of 500 ms pass before the question, which is 60 seconds. A
        // yes sets the count back to 0 and grants the same time again. Since the file is looked
        // for before the count is tested, a reply that has arrived is taken without asking.
        if (esperas >= limite_.esperasAntesDaPergunta) {
            if (!Confirma(QStringLiteral("O programa Farmácia Popular não respondeu.\rDeseja continuar aguardando?"))) {
                EscreveLog(QStringLiteral("Farmácia Popular: sem resposta em ") + QDir::toNativeSeparators(caminho)
                           + QStringLiteral("; o operador desistiu"));
                return false;
            }
            esperas = 0;
        }
        espera_->Aguarda(limite_.intervaloMs);
        ++esperas;
    }
    // The file's existence does not show that its writer has finished, so a short pause precedes
    // the reading.
    espera_->Aguarda(kPausaAntesDeLer);
    return true;
}

QStringList TFarmaciaPopularArquivos::LeArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        FalhaLeitura(caminho, arquivo.errorString());
    const QByteArray bytes = arquivo.readAll();
    // readAll returns whatever it could get, so a read cut short shows only in the error state.
    if (arquivo.error() != QFileDevice::NoError)
        FalhaLeitura(caminho, arquivo.errorString());
    ProcessaMensagens();
    // "A\r\nB\r\n" splits into "A\r", "B\r" and an empty piece; the loop removes the carriage
    // returns and the last empty piece is dropped, leaving A and B. Lines ending in a bare line
    // feed work as well, and an empty file gives an empty list.
    QStringList linhas = plataforma::DeCp1252(bytes).split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    if (!linhas.isEmpty())
        linha_ = linhas.last();
    return linhas;
}

// Returns 1 when a valid reply was taken, even if none of its items matched a product, and 0 when
// the operator stopped waiting or the reply was refused. The authorisation number, the patient's
// name and the products change only after the validity check.
int TFarmaciaPopularArquivos::LeRespostaAutorizacao()
{
    const QString caminho = NomeArquivo(false, NumeroResposta(), QStringLiteral("RA"));
    if (!AguardaResposta(caminho))
        return 0;
    const farmaciapopular::RespostaLida r = farmaciapopular::LeResposta(LeArquivo(caminho));
    if (!r.valida) {
        EscreveLog(QStringLiteral("Farmácia Popular: ") + QDir::toNativeSeparators(caminho)
                   + QStringLiteral(" recusada: ") + r.mensagem);
        Informa(r.mensagem);
        return 0;
    }
    ProcessaMensagens();
    NumeroAutorizacao = r.numeroAutorizacao;
    NomePaciente = r.nomePaciente;
    const int aplicados = farmaciapopular::AplicaItens(r.itens, *ColProdutos());
    EscreveLog(QStringLiteral("Farmácia Popular: ") + QDir::toNativeSeparators(caminho)
               + QStringLiteral(" autorização %1: %2 produto(s) aplicado(s), %3 ignorado(s)")
                     .arg(NumeroAutorizacao)
                     .arg(aplicados)
                     .arg(int(r.itens.size()) - aplicados));
    return 1;
}

void TFarmaciaPopularArquivos::GravaCupom(const QString& cupom, const QString& extensao,
                                          const QString& extensaoResposta)
{
    // Uses the number of the authorisation this client requested, so the coupon record refers to
    // the same exchange.
    const QString numero = NumeroResposta();
    ApagaRespostaAntiga(numero, extensaoResposta);
    const QString criacao = NomeArquivo(true, numero, kCriacao);
    registro_ = farmaciapopular::RegistroCupom(cupom);
    {
        // The inner scope closes the file before Entrega renames it, since Windows does not rename
        // a file that is still open this way.
        QFile arquivo(criacao);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            FalhaGravacao(criacao, arquivo.errorString());
        Escreve(arquivo, Linha1252(criacao, registro_));
        if (!arquivo.flush())
            FalhaGravacao(criacao, arquivo.errorString());
    }
    Entrega(criacao, NomeArquivo(true, numero, extensao));
}

// In a confirmation's or a reversal's reply only an error record counts.
bool TFarmaciaPopularArquivos::SoErro(const QString& extensaoEnvio, const QString& extensaoResposta,
                                      const QString& cupom)
{
    // The request is sent here as well, so each call delivers a new file and then waits for its
    // reply.
    GravaCupom(cupom, extensaoEnvio, extensaoResposta);
    const QString caminho = NomeArquivo(false, NumeroResposta(), extensaoResposta);
    if (!AguardaResposta(caminho))
        return false;
    // Only lines beginning with "06" reach the interpreter, and the outcome rests on temErro
    // rather than on valida as in an authorisation. A reply without such a line is therefore an
    // acceptance, even when it is empty.
    QStringList erros;
    for (const QString& linha : LeArquivo(caminho))
        if (linha.startsWith(QLatin1String("06")))
            erros << linha;
    const farmaciapopular::RespostaLida r = farmaciapopular::LeResposta(erros);
    if (r.temErro) {
        EscreveLog(QStringLiteral("Farmácia Popular: ") + QDir::toNativeSeparators(caminho)
                   + QStringLiteral(" recusada: ") + r.mensagem);
        Informa(r.mensagem);
        return false;
    }
    EscreveLog(QStringLiteral("Farmácia Popular: ") + QDir::toNativeSeparators(caminho)
               + QStringLiteral(" aceita para o cupom ") + cupom);
    return true;
}

bool TFarmaciaPopularArquivos::ConfirmaAutorizacao(const QString& cupom)
{
    // False covers both a refusal and an operator who stopped waiting, so it does not prove that
    // the other side rejected the coupon. EstornaAutorizacao returns the same way.
    return SoErro(QStringLiteral("EC"), QStringLiteral("RC"), cupom);
}

bool TFarmaciaPopularArquivos::EstornaAutorizacao(const QString& cupom)
{
    return SoErro(QStringLiteral("EE"), QStringLiteral("RE"), cupom);
}
