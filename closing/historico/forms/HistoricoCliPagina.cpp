/*
 * Builds the customer-history page as whatever frame has been registered, or as a plain name panel
 * when none has. DefineHistoricoCli swaps the factory kept in Criacao, and NovoHistoricoCli
 * consults it at each call, so a registration affects only pages built afterwards. In the panel
 * version SetCodCliente just stores the code; the label changes when CarregaCliente runs.
 */
#include "closing/historico/forms/HistoricoCliPagina.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace {

// The name panel alone: the customer's name, or the text set while none is chosen.
class THistoricoCliNome : public IHistoricoCli {
public:
    THistoricoCliNome(QWidget* pai, std::function<QString(const QString&)> nomeCliente)
        : pagina_(new QWidget(pai)), painel_(new QLabel(pagina_)), nomeCliente_(std::move(nomeCliente))
    {
        pagina_->setObjectName(QStringLiteral("FHistoricoCli"));
        painel_->setObjectName(QStringLiteral("PanelNome"));
        painel_->setAlignment(Qt::AlignCenter);
        painel_->setWordWrap(true);
        painel_->setFrameShape(QFrame::StyledPanel);
        QFont fonte = painel_->font();
        fonte.setBold(true);
        painel_->setFont(fonte);
        auto* layout = new QVBoxLayout(pagina_);
        layout->addWidget(painel_);
        layout->addStretch();
    }

    QWidget* Widget() override { return pagina_; }
    void SetCodCliente(const QString& codigo) override { codigo_ = codigo; }
    QString GetCodCliente() const override { return codigo_; }
    void SetPainelNome(const QString& texto) override { painel_->setText(texto); }
    QString GetPainelNome() const override { return painel_->text(); }
    void Inicializa() override {}
    void CarregaCliente() override
    {
        // Without a lookup function the code itself is shown.
        if (!codigo_.isEmpty())
            painel_->setText(nomeCliente_ ? nomeCliente_(codigo_) : codigo_);
    }

private:
    // Declared before painel_ because members are initialised in this order and the label takes
    // the page as its Qt parent.
    QWidget* pagina_;
    QLabel* painel_;
    std::function<QString(const QString&)> nomeCliente_;
    QString codigo_;
};

CriaHistoricoCli& Criacao()
{
    // Constructed on the first call, so even a registration made during static initialisation
    // finds it ready.
    static CriaHistoricoCli cria;
    return cria;
}

} // namespace

CriaHistoricoCli DefineHistoricoCli(CriaHistoricoCli cria)
{
    return std::exchange(Criacao(), std::move(cria));
}

std::unique_ptr<IHistoricoCli> NovoHistoricoCli(QWidget* pai, std::function<QString(const QString&)> nomeCliente)
{
    if (Criacao())
        return Criacao()(pai, std::move(nomeCliente));
    return std::make_unique<THistoricoCliNome>(pai, std::move(nomeCliente));
}
