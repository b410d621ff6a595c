#include "fiscal/MenuFiscal.h"

#include "closing/RelatorioDia.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "fiscal/ArquivoFiscal.h"

namespace fiscal {

namespace {

const QString kIgual(40, QLatin1Char('='));

} // namespace

QStringList LinhasIdentificacao(const TParamDadosAplicativo& d, const QStringList& series)
{
    QStringList l{kIgual,
                  QStringLiteral("        IDENTIFICACAO DO PAF-ECF        "),
                  kIgual,
                  QStringLiteral("NUMERO DO LAUDO: ") + d.LAUDO,
                  kIgual,
                  QStringLiteral("     DADOS DA EMPRESA DESENVOLVEDORA    "),
                  kIgual,
                  QStringLiteral("EMPRESA: ") + d.RAZAOSOCIAL,
                  QStringLiteral("CNPJ: ") + d.CNPJ,
                  QStringLiteral("ENDERECO: ") + d.ENDERECO,
                  QStringLiteral("BAIRRO: ") + d.BAIRRO,
                  QStringLiteral("CIDADE: ") + d.CIDADEUF.left(14) + QStringLiteral(" - UF: ") + d.CIDADEUF.mid(14, 2),
                  QStringLiteral("CEP: ") + d.CEP,
                  QStringLiteral("TELEFONE: ") + d.TELEFONE,
                  QStringLiteral("CONTATO: ") + d.PESSOACONTATO,
                  kIgual,
                  QStringLiteral("       DADOS DO APLICATIVO FISCAL       "),
                  kIgual,
                  QStringLiteral("NOME COMERCIAL: ") + d.NOMECOMERCIAL,
                  QStringLiteral("VERSAO: ") + d.VERSAO,
                  QStringLiteral("PRINCIPAL ARQUIVO: ") + d.PRINCIPALARQ,
                  QStringLiteral("MD5: ") + d.MD5,
                  kIgual,
                  QStringLiteral("                 ECFs                   "),
                  kIgual};
    for (const QString& serie : series)
        l << QStringLiteral("SERIE: ") + serie;
    l << kIgual;
    return l;
}

QStringList SeriesMaquinas(const QString& empresa)
{
    QStringList series;
    const std::unique_ptr<TCursorLinhas> maquinas = DmPdvFisc()->BuscaMaquinasEmpresa(empresa);
    for (; maquinas && !maquinas->Eof(); maquinas->Next()) {
        const QString codificada = maquinas->FieldByName(QStringLiteral("numSerie")).toString();
        series << Funcoes()->DecodificaIni(codificada, int(codificada.size() / 3));
    }
    return series;
}

bool ImprimeIdentificacao()
{
    MensagemStatus(47);
    const QStringList linhas =
        LinhasIdentificacao(ParamsEcf()->DadosAplicativo, SeriesMaquinas(ControlePDV()->GetCodEmpresa()));
    return ControlePDV()->ImprimeRelatorioGerencial(linhas);
}

bool ImprimeRelatoriosLeituraX()
{
    const QStringList linhas = LinhasRelatorioDia();
    if (linhas.isEmpty())
        return false;
    ControlePDV()->ImprimeRelatorioGerencial(linhas);
    return true;
}

// The X reading is printed whether or not the day had extra reports: a menu X reading
// that printed only a management report would leave the operator without the reading.
void LeituraXComRelatorios()
{
    TZuvImp& ecf = *ImpressoraFiscal();
    MensagemStatus(7);
    if (ecf.RelatorioAntesLeituraX) {
        ImprimeRelatoriosLeituraX();
        ecf.LeituraX();
    } else {
        ecf.LeituraX();
        ImprimeRelatoriosLeituraX();
    }
    MensagemStatus(15);
}

QString ContadorReducao(double valor)
{
    return Funcoes()->PreencheZeros(QString::number(qRound64(valor)), 4);
}

bool VerificaReducoes(const QString& inicial, const QString& fim)
{
    if (inicial == QLatin1String("0000") || fim == QLatin1String("0000"))
        return false;
    if (fim.toInt() < inicial.toInt()) {
        MostraMensagem(QStringLiteral("Redução Final deverá ser maior ou igual que a Redução Inicial."), mtAlerta);
        return false;
    }
    return true;
}

bool GravaLeitura(const QString& nome, const LeituraArquivo& leitura)
{
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    RemoveAnterior(pasta + nome);
    MensagemStatus(57);
    const std::unique_ptr<QStringList> linhas = leitura();
    MensagemStatus(0);
    if (!linhas)
        return false;
    TArquivoFiscal arquivo(pasta + nome, {});
    for (const QString& linha : *linhas)
        arquivo.Adiciona(QString(), {{QStringLiteral("linha"), int(linha.size()), linha}});
    arquivo.Grava();
    MostraMensagem(QStringLiteral("Arquivo gerado ") + pasta + nome, mtInformacao);
    return true;
}

} // namespace fiscal
