#pragma once
// The Farmácia Popular client: it exchanges text files with the outside program, a request
// in the send folder ([FARMACIAS] CAMINHO_AUT_PRE_VENDA) and its reply in the receive folder
// ([FARMACIAS] CAMINHO_CONF_PRE_VENDA). A file is the folder, the 8-digit request number
// and the extension: .EA/.RA authorisation, .EC/.RC confirmation, .EE/.RE reversal.
//
// A request is never seen half-written: it is written under .CRIA and renamed. A reply
// left over from an earlier exchange of the same number is deleted before the request is
// handed over. The wait for a reply is bounded: past the bound the operator is asked
// whether to go on waiting. A file that cannot be written or read raises
// ErroArquivoFarmaciaPopular, whose text is the operator's message.
#include "core/interfaces/ClassFarmaciaPopular.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <memory>
#include <stdexcept>

class ITemporizadorEspera;

class ErroArquivoFarmaciaPopular : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TLimiteRespostaFarmacia {
    int intervaloMs = 500;
    int esperasAntesDaPergunta = 120; // with the default interval, one minute
};

class TFarmaciaPopularArquivos : public TFarmaciaPopular {
public:
    // Without a timer the real one (window messages keep running) is used.
    explicit TFarmaciaPopularArquivos(std::shared_ptr<ITemporizadorEspera> espera = nullptr,
                                      TLimiteRespostaFarmacia limite = {});
    ~TFarmaciaPopularArquivos() override;

    bool ProgramaAtivo() override;
    std::unique_ptr<TFarmaciaPopular> NovoCliente() const override;

    void GravaCabecalhoAutorizacao(const QString& dataReceita, const QString& cpfPaciente, const QString& uf,
                                   const QString& crmMedico) override;
    void GravaItemAutorizacao(const QString& ean, const QString& descricao, const QString& posologia,
                              const QString& quantidade, const QString& totalItem, const QString& reservado) override;
    void FechaSolicitacao() override;
    int LeRespostaAutorizacao() override;
    bool ConfirmaAutorizacao(const QString& cupom) override;
    bool EstornaAutorizacao(const QString& cupom) override;

    // The two folders where the outside program leaves PRONTO.TXT, in the order looked at.
    static QStringList PastasPronto();
    // Send or receive folder + "/" + the 8-digit number + "." + extension.
    static QString NomeArquivo(bool envio, const QString& numero, const QString& extensao);

    QString NumeroSolicitacao() const { return numeroSolicitacao_; }

private:
    QString NumeroResposta() const;
    void GravaRegistro(const QString& registro);
    void ApagaRespostaAntiga(const QString& numero, const QString& extensaoResposta);
    void GravaCupom(const QString& cupom, const QString& extensao, const QString& extensaoResposta);
    bool AguardaResposta(const QString& caminho);
    QStringList LeArquivo(const QString& caminho);
    bool SoErro(const QString& extensaoEnvio, const QString& extensaoResposta, const QString& cupom);

    std::shared_ptr<ITemporizadorEspera> espera_;
    TLimiteRespostaFarmacia limite_;
    QString numeroSolicitacao_; // the number this client's request took, empty before one
    QString registro_;
    QString linha_;
    QFile arquivo_;
};
