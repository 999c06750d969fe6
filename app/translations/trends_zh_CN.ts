<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PollRecordTexts</name>
    <message>
        <source>module %1 on %2</source>
        <translation>%2 上的模块 %1</translation>
    </message>
    <message>
        <source>no answer from %1 to the probe (register 151)</source>
        <translation>%1 对探测（寄存器 151）无应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the caption read (registers 104..132)</source>
        <translation>%1 对标题读取（寄存器 104..132）无有效应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the register read or the bit read</source>
        <translation>%1 对寄存器读取和位读取均无有效应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the register read (registers 0..51)</source>
        <translation>%1 对寄存器读取（寄存器 0..51）无有效应答</translation>
    </message>
    <message>
        <source>no valid reply from %1 to the bit read (bits 0..79)</source>
        <translation>%1 对位读取（位 0..79）无有效应答</translation>
    </message>
    <message>
        <source>the probe of %1 (register 151): %2</source>
        <extracomment>%2 is the link&apos;s reason, e.g. &quot;no answer within 5 s&quot;</extracomment>
        <translation>%1 的探测（寄存器 151）：%2</translation>
    </message>
    <message>
        <source>the caption read of %1 (registers 104..132): %2</source>
        <translation>%1 的标题读取（寄存器 104..132）：%2</translation>
    </message>
    <message>
        <source>the register read and the bit read of %1: %2</source>
        <translation>%1 的寄存器读取和位读取：%2</translation>
    </message>
    <message>
        <source>the register read of %1 (registers 0..51): %2</source>
        <translation>%1 的寄存器读取（寄存器 0..51）：%2</translation>
    </message>
    <message>
        <source>the bit read of %1 (bits 0..79): %2</source>
        <translation>%1 的位读取（位 0..79）：%2</translation>
    </message>
    <message>
        <source>%1: %2; it cannot be opened again yet: %3</source>
        <extracomment>%2 is e.g. &quot;the port went away (Input/output error)&quot;, %3 why it cannot be opened</extracomment>
        <translation>%1：%2；暂时无法重新打开：%3</translation>
    </message>
    <message>
        <source>%1; it is open again</source>
        <extracomment>%1 is e.g. &quot;the port went away (Input/output error)&quot;</extracomment>
        <translation>%1；已重新打开</translation>
    </message>
    <message>
        <source>%1; connected again</source>
        <extracomment>%1 is e.g. &quot;127.0.0.1:4001 closed the connection&quot;</extracomment>
        <translation>%1；已重新连接</translation>
    </message>
    <message>
        <source>polling stopped: the supervision page was left</source>
        <translation>轮询已停止：已离开监控页面</translation>
    </message>
    <message>
        <source>polling held: a question waits to be answered</source>
        <translation>轮询暂停：有提问等待回答</translation>
    </message>
    <message>
        <source>polling held: another exchange with the controller is under way</source>
        <translation>轮询暂停：与控制器的另一次通讯正在进行</translation>
    </message>
</context>
<context>
    <name>RecordingReader</name>
    <message>
        <source>its first line does not name the time and reading columns of a recording of polls</source>
        <translation>其第一行没有轮询记录应有的时间列和读数列</translation>
    </message>
    <message>
        <source>none of its rows can be read</source>
        <translation>其中没有一行可以读取</translation>
    </message>
    <message>
        <source>it holds no polls</source>
        <translation>其中没有轮询</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, more than a trend holds</source>
        <translation>%1 大于 %2 MB，超出趋势容量</translation>
    </message>
    <message>
        <source>%1 is no recording of polls: %2</source>
        <translation>%1 不是轮询记录：%2</translation>
    </message>
</context>
<context>
    <name>TrendGroups</name>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>电流</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>功率</translation>
    </message>
    <message>
        <source>Power factor</source>
        <translation>功率因数</translation>
    </message>
    <message>
        <source>Engine temperature</source>
        <translation>水温</translation>
    </message>
    <message>
        <source>Oil pressure</source>
        <translation>油压</translation>
    </message>
    <message>
        <source>Fuel level</source>
        <translation>燃油位</translation>
    </message>
    <message>
        <source>Engine speed</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>电池</translation>
    </message>
    <message>
        <source>Number of starts</source>
        <translation>起动次数</translation>
    </message>
    <message>
        <source>Generator energy</source>
        <translation>发电机电能</translation>
    </message>
</context>
<context>
    <name>TrendMessages</name>
    <message>
        <source>Record</source>
        <translation>记录</translation>
    </message>
    <message>
        <source>The recording could not start.

%1</source>
        <translation>无法开始记录。

%1</translation>
    </message>
    <message>
        <source>The recording has stopped: %1

The rows written before are kept.</source>
        <translation>记录已停止：%1

已写入的行均已保留。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>The file was not saved.

%1</source>
        <translation>文件未保存。

%1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>The recording could not be shown.

%1</source>
        <translation>无法显示该记录。

%1</translation>
    </message>
</context>
<context>
    <name>qdx::PollRecording</name>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write to %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>qdx::TrendPage</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 分钟</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 小时</translation>
    </message>
    <message>
        <source>Show the last:</source>
        <translation>显示最近：</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>Follow the newest polls</source>
        <translation>跟随最新的轮询</translation>
    </message>
    <message>
        <source>Keep:</source>
        <translation>保留：</translation>
    </message>
    <message>
        <source>How long the trend keeps the polls (at one poll a second)</source>
        <translation>趋势保留轮询的时长（按每秒一次轮询）</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 小时</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 小时</translation>
    </message>
    <message>
        <source>Move the mouse over the plots to read the values. Wheel: zoom the time; drag: move it; with Ctrl: the value axis; double click: back to the newest polls.</source>
        <translation>将鼠标移到曲线上读取数值。滚轮：缩放时间；拖动：移动时间；按住 Ctrl：作用于数值轴；双击：回到最新的轮询。</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>停止记录</translation>
    </message>
    <message>
        <source>Record…</source>
        <translation>记录…</translation>
    </message>
    <message>
        <source>Stop writing the polls to the file</source>
        <translation>停止将轮询写入文件</translation>
    </message>
    <message>
        <source>Write every poll to a CSV file as it comes</source>
        <translation>将每次轮询即时写入 CSV 文件</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>打开…</translation>
    </message>
    <message>
        <source>Show a recording of polls (a CSV file of this tool or of qdxctl monitor)</source>
        <translation>显示轮询记录（本工具或 qdxctl monitor 的 CSV 文件）</translation>
    </message>
    <message>
        <source>Save image…</source>
        <translation>保存图像…</translation>
    </message>
    <message>
        <source>Save the plots as they are shown, as a PNG or SVG image</source>
        <translation>将当前显示的曲线图保存为 PNG 或 SVG 图像</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy the plots as they are shown to the clipboard</source>
        <translation>将当前显示的曲线图复制到剪贴板</translation>
    </message>
    <message>
        <source>Back to this run&apos;s polls</source>
        <translation>返回本次运行的轮询</translation>
    </message>
    <message>
        <source>Recording %1: %2</source>
        <translation>记录 %1：%2</translation>
    </message>
    <message>
        <source>Show every poll the trend keeps</source>
        <translation>显示趋势保存的全部轮询</translation>
    </message>
    <message>
        <source>Show the last %1</source>
        <translation>显示最近 %1</translation>
    </message>
</context>
<context>
    <name>qdx::TrendPlot</name>
    <message>
        <source>Trend</source>
        <translation>趋势</translation>
    </message>
</context>
</TS>
