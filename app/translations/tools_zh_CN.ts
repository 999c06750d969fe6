<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>qdx::AlarmHistoryWindow</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>条目</translation>
    </message>
    <message>
        <source>Alarm history</source>
        <translation>报警历史</translation>
    </message>
    <message>
        <source>All lists</source>
        <translation>全部列表</translation>
    </message>
    <message>
        <source>Filter by text</source>
        <translation>按文字筛选</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>导出 CSV…</translation>
    </message>
    <message>
        <source>Write the rows shown to a CSV file</source>
        <translation>将显示的行写入 CSV 文件</translation>
    </message>
    <message>
        <source>Also kept in %1</source>
        <translation>同时保存在 %1</translation>
    </message>
    <message>
        <source>List:</source>
        <translation>列表：</translation>
    </message>
    <message>
        <source>⚠ New events are not kept in the file yet: %1. They stay in this window and go to the file as soon as it can be written.</source>
        <extracomment>%1 says why the file cannot be written</extracomment>
        <translation>⚠ 新事件暂未保存到文件：%1。它们保留在本窗口中，文件可写入后即写入文件。</translation>
    </message>
    <message>
        <source>Show the events of one list</source>
        <translation>只显示一个列表的事件</translation>
    </message>
    <message>
        <source>Show the events whose entry holds this text</source>
        <translation>只显示条目含有此文字的事件</translation>
    </message>
</context>
<context>
    <name>qdx::SupervisionTools</name>
    <message>
        <source> Trend </source>
        <translation> 趋势 </translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Record polls…</source>
        <translation>记录轮询(&amp;R)…</translation>
    </message>
    <message>
        <source>&amp;Trend</source>
        <translation>趋势(&amp;T)</translation>
    </message>
    <message>
        <source>Alarm &amp;history…</source>
        <translation>报警历史(&amp;H)…</translation>
    </message>
    <message>
        <source>Traffic &amp;log…</source>
        <translation>通信日志(&amp;L)…</translation>
    </message>
    <message>
        <source>Alarm history: %1</source>
        <translation>报警历史：%1</translation>
    </message>
    <message>
        <source>Record polls to</source>
        <translation>记录轮询到</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 文件 (*.csv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Recorded 1 poll to %1</source>
        <translation>已将 1 次轮询记录到 %1</translation>
    </message>
    <message>
        <source>Recorded %1 polls to %2</source>
        <translation>已将 %1 次轮询记录到 %2</translation>
    </message>
    <message>
        <source>Stop &amp;recording</source>
        <translation>停止记录(&amp;R)</translation>
    </message>
    <message>
        <source>● Recording %1: 1 row</source>
        <translation>● 正在记录 %1：1 行</translation>
    </message>
    <message>
        <source>● Recording %1: %2 rows</source>
        <translation>● 正在记录 %1：%2 行</translation>
    </message>
    <message>
        <source>Export the alarm history to</source>
        <translation>报警历史导出到</translation>
    </message>
    <message>
        <source>Save the traffic log to</source>
        <translation>通信日志保存到</translation>
    </message>
    <message>
        <source>Text files (*.txt *.log);;All files (*)</source>
        <translation>文本文件 (*.txt *.log);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Alarm history not kept</source>
        <translation>报警历史未保存</translation>
    </message>
    <message>
        <source>%1, recording paused</source>
        <extracomment>%1 is the recording&apos;s file and rows (&quot;● Recording polls.csv: 12 rows&quot;)</extracomment>
        <translation>%1，记录已暂停</translation>
    </message>
    <message>
        <source>&amp;Open a recording…</source>
        <translation>打开记录(&amp;O)…</translation>
    </message>
    <message>
        <source>Show a recording</source>
        <translation>显示记录</translation>
    </message>
    <message>
        <source>1 poll at %1</source>
        <translation>1 次轮询，时间 %1</translation>
    </message>
    <message>
        <source>%1 polls from %2 to %3</source>
        <translation>%1 次轮询，从 %2 到 %3</translation>
    </message>
    <message>
        <source>%1 without readings (shown as gaps)</source>
        <translation>%1 次无读数（显示为间断）</translation>
    </message>
    <message>
        <source>%1 rows that could not be read left out</source>
        <translation>%1 行无法读取，已略去</translation>
    </message>
    <message>
        <source>the oldest %1 rows left out, more than a trend holds</source>
        <translation>最早的 %1 行超出趋势容量，已略去</translation>
    </message>
    <message>
        <source>Save the plots as</source>
        <translation>曲线图另存为</translation>
    </message>
    <message>
        <source>PNG images (*.png);;SVG drawings (*.svg)</source>
        <translation>PNG 图像 (*.png);;SVG 矢量图 (*.svg)</translation>
    </message>
    <message>
        <source>The plots could not be drawn for %1.</source>
        <translation>无法为 %1 绘制曲线图。</translation>
    </message>
    <message>
        <source>Plots saved to %1</source>
        <translation>曲线图已保存到 %1</translation>
    </message>
    <message>
        <source>The plots are on the clipboard</source>
        <translation>曲线图已复制到剪贴板</translation>
    </message>
    <message>
        <source>Plot the readings of every poll (the Trend tab of Remote supervision)</source>
        <translation>绘出每次轮询的读数（即远程监控的趋势页）</translation>
    </message>
    <message>
        <source>Every entry that came into or left the state, warning and shutdown lists, with its time; also kept in %1</source>
        <translation>状态、警告和停机列表中出现或消失的每个条目及其时间；同时保存在 %1</translation>
    </message>
    <message>
        <source>Every request and reply on the line, with its time and what it says</source>
        <translation>线路上的每个请求和应答，及其时间和含义</translation>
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
        <source>Show a recording made here, or a CSV of qdxctl monitor, in the Trend tab, its failed polls and pauses as gaps</source>
        <translation>在趋势页中显示本程序所做的记录或 qdxctl monitor 的 CSV 记录，失败的轮询和暂停显示为空白</translation>
    </message>
</context>
<context>
    <name>qdx::TrafficWindow</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Dir.</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>What they say</source>
        <translation>含义</translation>
    </message>
    <message>
        <source>Traffic log</source>
        <translation>通信日志</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop adding lines; the line goes on</source>
        <translation>停止添加行；通信照常进行</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy the selected lines, or all lines when none is selected</source>
        <translation>复制所选的行；未选择时复制全部</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
    <message>
        <source>Remove the lines shown</source>
        <translation>清除显示的各行</translation>
    </message>
    <message>
        <source>Write the lines to a text file</source>
        <translation>把各行写入文本文件</translation>
    </message>
</context>
</TS>
